#pragma once
// Colliders: the shapes objects have in the physics world (engine/physics/Physics.h has the rules).
//
// A collider takes part while it is active and enabled. It moves with the nearest enabled Rigidbody
// on its object or a parent (found when it is enabled, or when such a Rigidbody is enabled or
// disabled; re-parenting under another body takes effect when the collider is enabled again);
// without one it is static and follows its transform at every fixed step. Sizes are in local units:
// the object's scale applies (a sphere takes the largest scale axis, a capsule's radius the larger
// of its two cross axes). Field changes take effect at the next fixed step (queries read a collider
// enabled since the last step afresh).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{

class Rigidbody;
namespace detail
{
struct ColliderRecord;
class PhysicsWorld;
} // namespace detail

class Collider : public Behaviour
{
public:
    enum class Shape
    {
        Box,
        Sphere,
        Capsule,
    };

    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/OnTriggerExit) and never pushes or stops anything.
    bool isTrigger = false;
    // Centre of the shape in the object's local space (local units).
    Vector3 center = Vector3::Zero();

    Shape GetShape() const { return shape; }
    // The Rigidbody this collider moves with; none while it is static or not taking part.
    Rigidbody* AttachedRigidbody() const;
    // Same as Physics::ClosestPoint(*this, point).
    Vector3 ClosestPoint(Vector3 point) const;

protected:
    explicit Collider(Shape kind);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    Shape shape;
    // Bullet's side of this collider, made when it first takes part and kept until it is destroyed so
    // that pooled objects switch on and off without rebuilding it.
    std::unique_ptr<detail::ColliderRecord> record;
};

class BoxCollider final : public Collider
{
public:
    BoxCollider() : Collider(Shape::Box) {}
    // Full edge lengths along the local axes (local units).
    Vector3 size = Vector3::One();
};

class SphereCollider final : public Collider
{
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f; // local units
};

class CapsuleCollider final : public Collider
{
public:
    enum class Axis
    {
        X,
        Y,
        Z,
    };

    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius = 0.5f; // local units
    // End to end, caps included (local units); a height below 2 x radius gives a sphere.
    float height = 2.0f;
    // The local axis the capsule lies along.
    Axis direction = Axis::Y;
};

} // namespace engine
