#pragma once
// Private to engine/physics: what the pieces of PhysicsWorld share besides the class itself, the
// conversions between the engine's maths and Bullet's and the making of Bullet shapes.

#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>

namespace engine::detail
{

inline btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBullet(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}

inline Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

inline Quaternion FromBullet(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

inline btTransform Pose(Vector3 position, Quaternion rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline std::uint32_t Bit(int layer)
{
    return 1u << static_cast<unsigned>(layer);
}

// Bullet's shape for a collider's geometry, never degenerate however thin the collider.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& geometry);

// The pose of a collider's shape relative to its body's object, from the local transforms between
// them: exact whatever the body's world pose, so an unmoved child never looks moved by rounding.
btTransform RelativePose(const Collider& collider, const GameObject& bodyObject);

} // namespace engine::detail
