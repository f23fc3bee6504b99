#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{

using detail::PhysicsWorld;

Collider::Collider(Shape kind) : shape(kind) {}

Collider::~Collider()
{
    // Also runs inside World::Reset, where no notification may be sent and no world may be made.
    if (record)
    {
        if (PhysicsWorld* world = PhysicsWorld::Existing())
        {
            world->Forget(*this);
        }
    }
}

Rigidbody* Collider::AttachedRigidbody() const
{
    return record && record->serial != 0 && record->body ? record->body->rigidbody : nullptr;
}

Vector3 Collider::ClosestPoint(Vector3 point) const
{
    return Physics::ClosestPoint(*this, point);
}

void Collider::OnEnable()
{
    PhysicsWorld::Current().Register(*this);
}

void Collider::OnDisable()
{
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world && record)
    {
        world->Unregister(*this, IsDestroyRequested() || GetGameObject().IsDestroyRequested());
    }
}

void Collider::OnDestroy()
{
    // Departures still waiting for the next step name this collider, which will be gone by then.
    PhysicsWorld* world = PhysicsWorld::Existing();
    if (world && record)
    {
        world->Unregister(*this, true);
    }
}

} // namespace engine
