#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/PhysicsWorldShared.h"

#include <algorithm>
#include <cmath>

namespace engine::detail
{

namespace
{

// A broadphase entry is either a lone collider or a body with its child colliders; queries test each.
template <class Visit> void ForEachCollider(const btBroadphaseProxy* proxy, Visit&& visit)
{
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* participant = static_cast<const Participant*>(object->getUserPointer());
    if (participant->kind == Participant::Kind::Collider)
    {
        visit(*static_cast<const ColliderRecord*>(participant));
        return;
    }
    for (const ColliderRecord* child : static_cast<const BodyRecord*>(participant)->children)
    {
        visit(*child);
    }
}

thread_local PhysicsWorld* existing = nullptr;

// Bullet keeps pools of contact manifolds and pair algorithms and falls back to the heap past them.
// Only pairs of solids use them (trigger pairs never reach Bullet's narrow phase): a battle has few.
constexpr int ManifoldPoolSize = 2048;
constexpr int AlgorithmPoolSize = 2048;

void StepCurrentWorld()
{
    PhysicsWorld::Current().Step();
}

} // namespace

PhysicsWorld& PhysicsWorld::Current()
{
    return WorldState<PhysicsWorld>::Get();
}

PhysicsWorld* PhysicsWorld::Existing()
{
    return existing;
}

PhysicsWorld::PhysicsWorld()
{
    InstallPhysicsAllocator();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = ManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = AlgorithmPoolSize;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(ToBullet(gravity));
    layerRows.fill(0xFFFFFFFFu);
    // The lists of one step start with room for a busy step, so that a battle does not spend its
    // first minutes growing them (each growth is a heap allocation in the middle of a frame).
    constexpr std::size_t BusyStep = 256;
    overlaps.reserve(4 * BusyStep);
    departures.reserve(BusyStep);
    contacts.reserve(BusyStep);
    contactDetails.reserve(BusyStep);
    exits.reserve(BusyStep);
    enters.reserve(BusyStep);
    collisionEnters.reserve(BusyStep);
    existing = this;
    World::AddFrameHook(FrameStage::FixedStep, &StepCurrentWorld);
}

PhysicsWorld::~PhysicsWorld()
{
    // World::Reset drops services after the objects, so normally nothing is left here. Whatever is
    // left is let go quietly, so its components can still be destroyed later.
    for (BodyRecord* body : bodies)
    {
        RemoveBody(*body);
        body->registered = false;
        body->members.clear();
        body->children.clear();
        ClearShape(*body);
    }
    for (ColliderRecord* record : colliders)
    {
        if (record->home == ColliderRecord::Home::Standalone)
        {
            RemoveStandalone(*record);
        }
        record->home = ColliderRecord::Home::None;
        record->body = nullptr;
        record->serial = 0;
    }
    if (existing == this)
    {
        existing = nullptr;
    }
}

// --- Queries and settings ----------------------------------------------------------------------------

void PhysicsWorld::SyncFresh()
{
    if (fresh.empty())
    {
        return;
    }
    bool layersChanged = false;
    for (ColliderRecord* record : fresh)
    {
        SyncCollider(*record, layersChanged);
    }
    if (layersChanged)
    {
        RefreshFilters();
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool hitTriggers)
{
    Vector3 unit = direction.Normalized();
    if (!(maxDistance > 0.0f) || unit == Vector3::Zero())
    {
        return false;
    }
    float length = std::min(maxDistance, Physics::MaxRayDistance);
    SyncFresh();

    struct Callback : btBroadphaseRayCallback
    {
        Vector3 origin;
        Vector3 direction;
        float length = 0.0f;
        std::uint32_t mask = 0;
        bool hitTriggers = false;
        const ColliderRecord* best = nullptr;
        float bestDistance = 0.0f;
        Vector3 bestNormal;

        bool process(const btBroadphaseProxy* proxy) override
        {
            ForEachCollider(proxy, [this](const ColliderRecord& record) { Test(record); });
            return true;
        }
        void Test(const ColliderRecord& record)
        {
            if ((record.trigger && !hitTriggers) || !((mask >> record.layer) & 1u))
            {
                return;
            }
            float distance = 0.0f;
            Vector3 normal;
            if (!IntersectRay(record.geometry, origin, direction, length, distance, normal))
            {
                return;
            }
            if (best &&
                (distance > bestDistance || (distance == bestDistance && record.serial > best->serial)))
            {
                return;
            }
            best = &record;
            bestDistance = distance;
            bestNormal = normal;
        }
    };
    Callback callback;
    callback.origin = origin;
    callback.direction = unit;
    callback.length = length;
    callback.mask = static_cast<std::uint32_t>(layerMask);
    callback.hitTriggers = hitTriggers;
    // What the broad phase's ray walk expects to be filled in (as Bullet's own ray test does).
    btVector3 bulletDirection = ToBullet(unit);
    for (int axis = 0; axis < 3; ++axis)
    {
        float inverse = bulletDirection[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / bulletDirection[axis];
        callback.m_rayDirectionInverse[axis] = inverse;
        callback.m_signs[axis] = inverse < 0.0f;
    }
    callback.m_lambda_max = length;
    broadphase->rayTest(ToBullet(origin), ToBullet(origin + unit * length), callback);
    if (!callback.best)
    {
        return false;
    }
    hit.point = origin + unit * callback.bestDistance;
    hit.normal = callback.bestNormal;
    hit.distance = callback.bestDistance;
    hit.collider = callback.best->collider;
    hit.rigidbody = callback.best->body ? callback.best->body->rigidbody : nullptr;
    return true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                                bool hitTriggers)
{
    if (!results || capacity <= 0 || !(radius >= 0.0f))
    {
        return 0;
    }
    SyncFresh();
    struct Callback : btBroadphaseAabbCallback
    {
        Vector3 center;
        float radiusSquared = 0.0f;
        std::uint32_t mask = 0;
        bool hitTriggers = false;
        Collider** results = nullptr;
        int capacity = 0;
        int count = 0;

        bool process(const btBroadphaseProxy* proxy) override
        {
            ForEachCollider(proxy, [this](const ColliderRecord& record) { Test(record); });
            return true;
        }
        void Test(const ColliderRecord& record)
        {
            if ((record.trigger && !hitTriggers) || !((mask >> record.layer) & 1u) ||
                (ClosestPointOn(record.geometry, center) - center).SqrMagnitude() > radiusSquared)
            {
                return;
            }
            // Kept sorted by order of taking part; when full, a later collider than the last kept is
            // dropped, an earlier one pushes the last kept out.
            if (count == capacity && record.serial > results[count - 1]->record->serial)
            {
                return;
            }
            int position = count < capacity ? count : capacity - 1;
            while (position > 0 && results[position - 1]->record->serial > record.serial)
            {
                results[position] = results[position - 1];
                --position;
            }
            results[position] = record.collider;
            if (count < capacity)
            {
                ++count;
            }
        }
    };
    Callback callback;
    callback.center = center;
    callback.radiusSquared = radius * radius;
    callback.mask = static_cast<std::uint32_t>(layerMask);
    callback.hitTriggers = hitTriggers;
    callback.results = results;
    callback.capacity = capacity;
    Vector3 reach = Vector3::One() * radius;
    broadphase->aabbTest(ToBullet(center - reach), ToBullet(center + reach), callback);
    return callback.count;
}

void PhysicsWorld::SetGravity(Vector3 acceleration)
{
    gravity = acceleration;
    // Bullet passes it on to every dynamic body that uses the world's gravity.
    dynamics->setGravity(ToBullet(acceleration));
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide)
{
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
    {
        Log::Error("physics", "layer collision {} x {} asked for: layers are 0 to 31", layerA, layerB);
        return;
    }
    if (collide)
    {
        layerRows[layerA] |= Bit(layerB);
        layerRows[layerB] |= Bit(layerA);
    }
    else
    {
        layerRows[layerA] &= ~Bit(layerB);
        layerRows[layerB] &= ~Bit(layerA);
    }
    RefreshFilters();
}

} // namespace engine::detail
