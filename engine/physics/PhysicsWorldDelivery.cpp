#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine::detail
{

namespace
{

// Calls `call` on every behaviour of the object that is to hear a notification: the active and
// enabled ones, and with `destruction` also those not yet destroyed of an object being destroyed.
// Behaviours are taken as handles first, and everything is resolved again before each call: a
// listener may add, disable or destroy components and objects.
template <class Call> void NotifyObject(const ObjectRef<GameObject>& objectRef, bool destruction, Call&& call)
{
    GameObject* object = objectRef.Get();
    if (!object || (SceneManager::IsUnloading() && !object->SurvivesSceneLoads()))
    {
        return;
    }
    // The handles go on the thread's shared list, above those of the deliveries this one is nested
    // in, and are read by index: the list keeps its room, so delivering allocates nothing once it has
    // grown to the largest object.
    thread_local std::vector<ObjectRef<Behaviour>> listed;
    const std::size_t base = listed.size();
    for (const auto& component : object->Components())
    {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
        {
            listed.emplace_back(behaviour);
        }
    }
    struct Release
    {
        std::size_t base;
        ~Release() { listed.resize(base); }
    } release{base};
    const std::size_t count = listed.size() - base;
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* behaviour = listed[base + i].Get();
        object = objectRef.Get();
        if (!object)
        {
            return;
        }
        if (!behaviour)
        {
            continue;
        }
        bool awakeButOff = destruction && object->IsDestroyRequested() && PhysicsAccess::IsAwake(*behaviour);
        if (behaviour->IsActiveAndEnabled() || awakeButOff)
        {
            call(*behaviour);
        }
    }
}

} // namespace

// --- Notifications --------------------------------------------------------------------------------

void PhysicsWorld::Deliver()
{
    // By index: the lists are only written by the next step, but a listener's work may be long.
    for (std::size_t i = 0; i < exits.size(); ++i)
    {
        DeliverExit(exits[i], Audience::Step);
    }
    for (std::size_t i = 0; i < enters.size(); ++i)
    {
        DeliverEnter(enters[i]);
    }
    for (std::size_t i = 0; i < collisionEnters.size(); ++i)
    {
        DeliverCollision(collisionEnters[i]);
    }
}

void PhysicsWorld::DeliverExit(const Overlap& overlap, Audience audience)
{
    bool destruction = audience == Audience::Destruction;
    auto tell = [&](const ObjectRef<Collider>& sideRef, std::uint32_t sideSerial,
                    const ObjectRef<GameObject>& bodyObject, const ObjectRef<Collider>& otherRef)
    {
        Collider* side = sideRef.Get();
        if (!side || !otherRef)
        {
            return;
        }
        // A side that has come back since starts afresh: this exit belongs to its last time.
        std::uint32_t current = side->record ? side->record->serial : 0;
        if (current != 0 && current != sideSerial)
        {
            return;
        }
        auto call = [&](Behaviour& behaviour)
        {
            if (Collider* other = otherRef.Get())
            {
                PhysicsAccess::TriggerExit(behaviour, *other);
            }
        };
        NotifyObject(&side->GetGameObject(), destruction, call);
        NotifyObject(bodyObject, destruction, call);
    };
    // Copies: a listener may end further overlaps, which moves the lists the overlap came from.
    Overlap pair = overlap;
    if (pair.lowEntered)
    {
        tell(pair.lowRef, pair.key.Low(), pair.lowBodyObject, pair.highRef);
    }
    if (pair.highEntered)
    {
        tell(pair.highRef, pair.key.High(), pair.highBodyObject, pair.lowRef);
    }
}

void PhysicsWorld::DeliverEnter(const PairKey& key)
{
    Overlap* overlap = FindOverlap(key);
    if (!overlap)
    {
        return; // a collider left before its turn came
    }
    // Marked before the call: a listener that makes the pair end owes this side its exit.
    overlap->lowEntered = true;
    Overlap pair = *overlap;
    auto tell = [](const ObjectRef<Collider>& sideRef, const ObjectRef<GameObject>& bodyObject,
                   const ObjectRef<Collider>& otherRef)
    {
        Collider* side = sideRef.Get();
        if (!side)
        {
            return;
        }
        auto call = [&](Behaviour& behaviour)
        {
            if (Collider* other = otherRef.Get())
            {
                PhysicsAccess::TriggerEnter(behaviour, *other);
            }
        };
        NotifyObject(&side->GetGameObject(), false, call);
        NotifyObject(bodyObject, false, call);
    };
    tell(pair.lowRef, pair.lowBodyObject, pair.highRef);
    overlap = FindOverlap(key);
    if (!overlap)
    {
        return;
    }
    overlap->highEntered = true;
    tell(pair.highRef, pair.highBodyObject, pair.lowRef);
}

void PhysicsWorld::DeliverCollision(const CollisionStart& contact)
{
    auto takingPart = [](const ObjectRef<Collider>& ref, std::uint32_t serial)
    {
        Collider* collider = ref.Get();
        return collider && collider->record && collider->record->serial == serial;
    };
    auto tell = [](Collider& side, const ObjectRef<GameObject>& bodyObject, Collision& collision)
    {
        auto call = [&](Behaviour& behaviour) { PhysicsAccess::CollisionEnter(behaviour, collision); };
        NotifyObject(&side.GetGameObject(), false, call);
        NotifyObject(bodyObject, false, call);
    };
    if (!takingPart(contact.lowRef, contact.key.Low()) || !takingPart(contact.highRef, contact.key.High()))
    {
        return;
    }
    Collider& low = *contact.lowRef.Get();
    Collider& high = *contact.highRef.Get();
    Collision seenByLow;
    seenByLow.collider = &high;
    seenByLow.rigidbody = high.AttachedRigidbody();
    seenByLow.thisCollider = &low;
    seenByLow.point = contact.detail.pointOnHigh;
    seenByLow.normal = contact.detail.normalTowardLow;
    seenByLow.relativeVelocity = contact.detail.velocityHigh - contact.detail.velocityLow;
    tell(low, contact.lowBodyObject, seenByLow);

    if (!takingPart(contact.lowRef, contact.key.Low()) || !takingPart(contact.highRef, contact.key.High()))
    {
        return;
    }
    Collision seenByHigh;
    seenByHigh.collider = &low;
    seenByHigh.rigidbody = low.AttachedRigidbody();
    seenByHigh.thisCollider = &high;
    seenByHigh.point = contact.detail.pointOnLow;
    seenByHigh.normal = -contact.detail.normalTowardLow;
    seenByHigh.relativeVelocity = contact.detail.velocityLow - contact.detail.velocityHigh;
    tell(high, contact.highBodyObject, seenByHigh);
}

} // namespace engine::detail
