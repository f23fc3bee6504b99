/*
 * Passes velocities, forces and pose requests to the Bullet body while its record is registered,
 * and otherwise falls back on pending velocity fields and the object's transform. Enabling
 * registers the component with the physics world and disabling unregisters it, so each accessor
 * checks both the record and its registered flag. Pose requests for a registered body are only
 * stored in the record, while velocities, forces and impulses reach Bullet at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine
{

using detail::PhysicsWorld;

namespace
{

btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}

Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    if (record)
    {
        // With no world left to tell, the record is simply released by its unique_ptr.
        if (PhysicsWorld* world = PhysicsWorld::Existing())
        {
            world->Forget(*this);
        }
    }
}

void Rigidbody::OnEnable()
{
    PhysicsWorld::Current().Register(*this);
}

void Rigidbody::OnDisable()
{
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world && record)
    {
        world->Unregister(*this);
    }
}

Vector3 Rigidbody::Velocity() const
{
    return record && record->registered ? FromBullet(record->body->getLinearVelocity()) : pendingVelocity;
}

void Rigidbody::SetVelocity(Vector3 velocity)
{
    // Written even while registered, though Velocity() then reads Bullet's value, so the two can
    // differ.
    pendingVelocity = velocity;
    if (record && record->registered)
    {
        // A kinematic body's velocity is replaced by the one its motion gives at the next step.
        record->body->setLinearVelocity(ToBullet(velocity));
    }
}

Vector3 Rigidbody::AngularVelocity() const
{
    return record && record->registered ? FromBullet(record->body->getAngularVelocity())
                                        : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity)
{
    pendingAngularVelocity = velocity;
    if (record && record->registered)
    {
        record->body->setAngularVelocity(ToBullet(velocity));
    }
}

void Rigidbody::AddForce(Vector3 force)
{
    if (record && record->registered && !isKinematic)
    {
        record->body->applyCentralForce(ToBullet(force));
    }
}

void Rigidbody::AddImpulse(Vector3 impulse)
{
    if (isKinematic)
    {
        return;
    }
    if (record && record->registered)
    {
        record->body->applyCentralImpulse(ToBullet(impulse));
        return;
    }
    // Without a registered body the impulse becomes velocity here: 10 newton seconds on a mass of
    // 2 adds 5. The floor keeps a zero mass from dividing by zero.
    pendingVelocity += impulse / std::max(mass, 0.001f);
}

void Rigidbody::MovePosition(Vector3 position)
{
    if (record && record->registered)
    {
        // Position and rotation have separate flags, so either can be requested alone; a repeated
        // call replaces the earlier target.
        record->hasMovePosition = true;
        record->movePosition = position;
        return;
    }
    GetTransform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation)
{
    if (record && record->registered)
    {
        record->hasMoveRotation = true;
        record->moveRotation = rotation;
        return;
    }
    GetTransform().SetRotation(rotation);
}

Vector3 Rigidbody::Position() const
{
    if (record && record->registered)
    {
        return FromBullet(record->ObjectPose().getOrigin());
    }
    return GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const
{
    if (record && record->registered)
    {
        btQuaternion rotation = record->ObjectPose().getRotation();
        return {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
    }
    return GetTransform().Rotation();
}

} // namespace engine
