#pragma once
// Readable GoogleTest output for the engine's vector and rotation types ("(1, 2, 3)" instead of bytes).

#include "engine/core/Math.h"

#include <ostream>

namespace engine
{

inline void PrintTo(const Vector2& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ")";
}

inline void PrintTo(const Vector3& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const Quaternion& q, std::ostream* out)
{
    *out << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

} // namespace engine
