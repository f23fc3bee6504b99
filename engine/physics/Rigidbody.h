#pragma once
// Rigidbody: makes its object move under physics (engine/physics/Physics.h has the rules).
//
// The colliders on its object and on children without a Rigidbody of their own move with it; its
// solid ones make its shape (triggers go along without adding to it). With one solid collider the
// body turns about that collider's centre, with several about its object's origin. A dynamic body falls under
// gravity, is pushed by contacts and forces, and writes its pose to its transform after every fixed
// step; setting the transform from code teleports it and keeps its velocity. A kinematic body is
// moved only by its transform (or MovePosition/MoveRotation) and pushes dynamic bodies out of its way.
// It takes part while it is active and enabled; field changes take effect at the next fixed step.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{

namespace detail
{
struct BodyRecord;
class PhysicsWorld;
} // namespace detail

enum class CollisionDetectionMode
{
    // Contacts are found at the poses of each step: a body that moves further than its own size in
    // one step can pass through thin colliders.
    Discrete,
    // The body is swept along its motion against solid colliders whenever it moves more than half
    // its thinnest size in a step, so fast projectiles do not tunnel. Only a body with a single solid
    // collider can be swept (the simulation sweeps convex shapes); one of several steps discretely.
    Continuous,
    // The same sweep here (the simulation has one continuous method); kept as a separate value so
    // authored settings read as written.
    ContinuousSpeculative,
};

class Rigidbody final : public Behaviour
{
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f; // kilograms, > 0 (smaller values are raised to 0.001)
    // Fraction of linear and angular velocity lost per second, 0..1.
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Contacts and forces never turn the body (projectiles turn themselves to face their flight).
    bool freezeRotation = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    // World units per second. A kinematic body reports the velocity of its last step; setting it does
    // nothing to where the body goes. Set before the body takes part, it applies from its first step.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // A force in newtons at the centre of mass, acting during the next step only (add it every step
    // for a steady push). Does nothing to kinematic bodies or while the body does not take part.
    void AddForce(Vector3 force);
    // An impulse in newton seconds at the centre of mass: changes the velocity at once by
    // impulse / mass. Does nothing to kinematic bodies.
    void AddImpulse(Vector3 impulse);

    // Moves the body to a world pose at the next fixed step: a kinematic body travels there during the
    // step (and pushes what is in its way), a dynamic one is placed there. The transform follows.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // The body's world pose as the simulation has it (its transform's when it does not take part).
    Vector3 Position() const;
    Quaternion Rotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    // Kept from enable to enable like a collider's record; the pending values wait for the body to
    // take part.
    std::unique_ptr<detail::BodyRecord> record;
    Vector3 pendingVelocity = Vector3::Zero();
    Vector3 pendingAngularVelocity = Vector3::Zero();
};

} // namespace engine
