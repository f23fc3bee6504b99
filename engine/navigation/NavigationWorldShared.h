#pragma once
// Private to engine/navigation: what the pieces of NavigationWorld share besides the class itself.

#include "engine/core/Math.h"

namespace engine::detail
{

// Room in the straight-path scratch, in points: a longer corridor's rest is measured straight.
constexpr int MaxStraightPathPoints = 256;

// A Detour position (three floats) as a vector.
inline Vector3 ToVector(const float* p)
{
    return {p[0], p[1], p[2]};
}

} // namespace engine::detail
