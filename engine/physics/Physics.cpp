/*
 * Passes the static physics calls on to the current PhysicsWorld, which is made if there is none
 * yet. ClosestPoint goes straight to the shape geometry instead.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine
{

using detail::PhysicsWorld;

GameObject& Collision::OtherGameObject() const
{
    // Needs collider to be set; a default-constructed Collision has none.
    return collider->GetGameObject();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      bool hitTriggers)
{
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                   int layerMask, bool hitTriggers)
{
    return PhysicsWorld::Current().OverlapSphere(center, radius, results, capacity, layerMask, hitTriggers);
}

Vector3 Physics::ClosestPoint(const Collider& collider, Vector3 point)
{
    // The geometry is worked out afresh rather than read from the collider's record, so neither a
    // record nor a sync is needed.
    return detail::ClosestPointOn(detail::WorldGeometry(collider), point);
}

Vector3 Physics::Gravity()
{
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(Vector3 acceleration)
{
    PhysicsWorld::Current().SetGravity(acceleration);
}

void Physics::SetLayerCollision(int layerA, int layerB, bool collide)
{
    PhysicsWorld::Current().SetLayerCollision(layerA, layerB, collide);
}

bool Physics::GetLayerCollision(int layerA, int layerB)
{
    // Checked before Current(), so a layer outside 0 to 31 gives false without making a world;
    // SetLayerCollision logs an error for such input.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
    {
        return false;
    }
    return PhysicsWorld::Current().LayersMeet(layerA, layerB);
}

Event<>& Physics::OnStep()
{
    return PhysicsWorld::Current().OnStep();
}

void Physics::SyncTransforms()
{
    PhysicsWorld::Current().Sync();
}

} // namespace engine
