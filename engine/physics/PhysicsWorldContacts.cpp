/*
 * Turns the object pairs Bullet reports in a step into lists of what began and what ended.
 * PairWanted prunes pairs in the broad phase; the near callback then tests triggers itself and
 * leaves solids to Bullet, whose manifolds GatherContacts reads afterwards. Both routes end in
 * Touch, which either stamps a known overlap with the current step or adds a new contact.
 * MergeContacts compares stamps to find the ended pairs and folds the new ones into the sorted
 * overlap list. It has to run after GatherContacts, which sorts the contacts and removes
 * duplicates, and the overlap index must match the list before the first Touch.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldShared.h"

#include <algorithm>
#include <utility>

namespace engine::detail
{

namespace
{

Vector3 VelocityOf(const ColliderRecord& record)
{
    // By the time contacts are read the solver has already changed the body's velocity, so the
    // value saved before the step is used. A collider without a body counts as still.
    return record.body ? record.body->velocityBeforeStep : Vector3::Zero();
}

// Null when there is no body or when the body sits on the collider's own object, so that one
// object is not named twice for the same side.
ObjectRef<GameObject> BodyObjectOf(const ColliderRecord& record)
{
    if (!record.body)
    {
        return nullptr;
    }
    GameObject& bodyObject = record.body->rigidbody->GetGameObject();
    return &bodyObject == &record.collider->GetGameObject() ? nullptr : &bodyObject;
}

} // namespace

// --- Pairs and contacts --------------------------------------------------------------------------

bool PhysicsWorld::PairWanted(const btBroadphaseProxy& first, const btBroadphaseProxy& second) const
{
    // Both directions must agree: each side's group has to be in the other's mask.
    if (!(first.m_collisionFilterGroup & second.m_collisionFilterMask) ||
        !(second.m_collisionFilterGroup & first.m_collisionFilterMask))
    {
        return false;
    }
    struct Side
    {
        const GameObject* object = nullptr; // of a standalone collider
        const BodyRecord* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
    };
    auto describe = [](const btBroadphaseProxy& proxy)
    {
        auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
        auto* participant = static_cast<const Participant*>(object->getUserPointer());
        Side side;
        if (participant->kind == Participant::Kind::Collider)
        {
            auto* record = static_cast<const ColliderRecord*>(participant);
            side.object = &record->collider->GetGameObject();
            side.body = record->body;
            side.trigger = record->trigger;
        }
        else
        {
            side.body = static_cast<const BodyRecord*>(participant);
            side.dynamic = !side.body->kinematic;
        }
        return side;
    };
    Side a = describe(first);
    Side b = describe(second);
    // The null checks matter: two colliders without bodies both have a null body, and comparing
    // those alone would reject a static collider against a static trigger. Pairs that move
    // together or share an object are dropped.
    if ((a.body && a.body == b.body) || (a.object && a.object == b.object))
    {
        return false;
    }
    // Solid pairs in which neither side is dynamic, such as kinematic against static, are dropped
    // here. With a trigger on either side no motion is required.
    return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    auto* participant = static_cast<Participant*>(object->getUserPointer());
    if (participant->kind == Participant::Kind::Collider)
    {
        return static_cast<ColliderRecord*>(participant);
    }
    auto* body = static_cast<BodyRecord*>(participant);
    if (body->children.empty())
    {
        return nullptr;
    }
    // An index outside the children falls through to the first child. For a body with a single
    // collider that is the right answer whatever the index says.
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->children.size())
    {
        return body->children[static_cast<std::size_t>(childIndex)];
    }
    // Contacts made by the continuous sweep name the body, not a child.
    return body->children.front();
}

// Repeats PairWanted's rules for two individual colliders. Bullet filters a body as a whole, while
// its children each carry their own layer, so a pair let through there can still be refused here.
bool PhysicsWorld::Meets(const ColliderRecord& first, const ColliderRecord& second, PairKind kind) const
{
    if (&first.collider->GetGameObject() == &second.collider->GetGameObject() ||
        (first.body && first.body == second.body) || !LayersMeet(first.layer, second.layer))
    {
        return false;
    }
    if (kind == PairKind::Trigger)
    {
        return true;
    }
    // Testing for a compound child first keeps the body pointer from being read on a collider that
    // has none.
    auto dynamicChild = [](const ColliderRecord& record)
    { return record.home == ColliderRecord::Home::Compound && !record.body->kinematic; };
    return dynamicChild(first) || dynamicChild(second);
}

PhysicsWorld::Dispatcher::Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& owner)
    : btCollisionDispatcher(configuration), world(owner)
{
    setNearCallback(&NearCallback);
}

void PhysicsWorld::Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                            const btDispatcherInfo& info)
{
    auto* first = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* second = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // One side without contact response is enough to make it a trigger pair. Returning to Bullet's
    // default callback for such a pair would create a manifold, which GatherContacts counts on not
    // seeing.
    if (first->hasContactResponse() && second->hasContactResponse())
    {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    static_cast<Dispatcher&>(dispatcher).world.TestTriggerPair(*first, *second);
}

void PhysicsWorld::TestTriggerPair(const btCollisionObject& first, const btCollisionObject& second)
{
    auto* a = static_cast<Participant*>(first.getUserPointer());
    auto* b = static_cast<Participant*>(second.getUserPointer());
    // A trigger is always a standalone collider; the other side may be a body of several.
    if (a->kind == Participant::Kind::Body)
    {
        std::swap(a, b);
    }
    // When both sides are colliders, this one may be the solid and the other the trigger. That
    // does no harm, because AddTriggerContact treats its arguments alike.
    auto& trigger = *static_cast<ColliderRecord*>(a);
    if (b->kind == Participant::Kind::Collider)
    {
        AddTriggerContact(trigger, *static_cast<ColliderRecord*>(b));
        return;
    }
    // Each child is tested and recorded separately, so a body with three solids inside a trigger
    // makes three pairs.
    for (ColliderRecord* child : static_cast<BodyRecord*>(b)->children)
    {
        AddTriggerContact(trigger, *child);
    }
}

void PhysicsWorld::AddTriggerContact(ColliderRecord& first, ColliderRecord& second)
{
    if (first.serial == 0 || second.serial == 0 || !Meets(first, second, PairKind::Trigger) ||
        !ShapesOverlap(first.geometry, second.geometry))
    {
        return;
    }
    // Ordering by serial gives a pair the same key whichever way round Bullet presents it.
    bool firstLow = first.serial < second.serial;
    Touch(firstLow ? first : second, firstLow ? second : first, PairKind::Trigger, 0.0f);
}

bool PhysicsWorld::Touch(ColliderRecord& low, ColliderRecord& high, PairKind kind, float distance)
{
    // Serials 3 and 7 give 0x30000000E as a trigger pair and 0x30000000F as a collision, so keys
    // sort by low serial, then high, then kind.
    PairKey key = PairKey::Of(low.serial, high.serial, kind);
    // Nearly every pair in touch was in touch at the last step: marking it is all it needs.
    std::size_t mask = overlapIndex.size() - 1;
    // The top 24 bits of the wrapped product choose the first slot, and probing goes on to the
    // next one. The hash and the probing must stay identical to those in RebuildOverlapIndex. The
    // loop ends because at least half the slots are empty, but it needs a table that has been
    // built: an empty one would be read out of bounds.
    for (std::size_t slot = (key.value * 0x9E3779B97F4A7C15ull) >> 40 & mask;; slot = (slot + 1) & mask)
    {
        const IndexSlot& entry = overlapIndex[slot];
        if (entry.key == key.value)
        {
            overlaps[entry.position].stamp = stepStamp;
            return false;
        }
        if (entry.key == 0)
        {
            break;
        }
    }
    // The new pair does not enter the index, so further contact points of the same pair are added
    // again until GatherContacts removes them.
    contacts.push_back(Contact{key, &low, &high, distance, -1});
    return true;
}

void PhysicsWorld::RebuildOverlapIndex()
{
    std::size_t size = 64;
    // Keeps the table at most half full: 32 overlaps fit in 64 slots, 100 need 256.
    while (size < 2 * overlaps.size())
    {
        size *= 2;
    }
    overlapIndex.assign(size, IndexSlot{});
    std::size_t mask = size - 1;
    for (std::size_t i = 0; i < overlaps.size(); ++i)
    {
        std::uint64_t key = overlaps[i].key.value;
        std::size_t slot = (key * 0x9E3779B97F4A7C15ull) >> 40 & mask;
        while (overlapIndex[slot].key != 0)
        {
            slot = (slot + 1) & mask;
        }
        overlapIndex[slot] = IndexSlot{key, static_cast<std::uint32_t>(i)};
    }
    overlapIndexStale = false;
}

void PhysicsWorld::GatherContacts()
{
    int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        for (int j = 0; j < points; ++j)
        {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* a = ColliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = ColliderOf(manifold->getBody1(), point.m_index1);
            // A serial of 0 means the collider no longer takes part, and it would also make a
            // useless key.
            if (!a || !b || a == b || a->serial == 0 || b->serial == 0)
            {
                continue;
            }
            // Trigger pairs never get manifolds (see Dispatcher); only solids are read here.
            PairKind kind = PairKind::Collision;
            if (a->trigger || b->trigger || !Meets(*a, *b, kind))
            {
                continue;
            }
            bool aLow = a->serial < b->serial;
            ColliderRecord& low = aLow ? *a : *b;
            ColliderRecord& high = aLow ? *b : *a;
            // Pairs already in touch stop here, so contact details are collected just for
            // collisions that begin at this step.
            if (!Touch(low, high, kind, point.getDistance()))
            {
                continue;
            }
            Vector3 onA = FromBullet(point.getPositionWorldOnA());
            Vector3 onB = FromBullet(point.getPositionWorldOnB());
            Vector3 normalOnB = FromBullet(point.m_normalWorldOnB); // from B toward A
            ContactDetail detail;
            detail.pointOnLow = aLow ? onA : onB;
            detail.pointOnHigh = aLow ? onB : onA;
            // With A as the high side, a normal of (0, 1, 0) points toward high and is stored as
            // (0, -1, 0).
            detail.normalTowardLow = aLow ? normalOnB : -normalOnB;
            detail.velocityLow = VelocityOf(low);
            detail.velocityHigh = VelocityOf(high);
            contactDetails.push_back(detail);
            // Touch has just returned true, so the last contact is this pair's. An index is stored
            // because it stays valid when the contacts are sorted.
            contacts.back().detail = static_cast<int>(contactDetails.size()) - 1;
        }
    }
    // The new pairs, once each: the deepest contact of a pair stands for it.
    std::sort(contacts.begin(), contacts.end(),
              [](const Contact& x, const Contact& y)
              { return x.key < y.key || (x.key == y.key && x.distance < y.distance); });
    // Keeps the first of each run of equal keys. Distances are negative in penetration, so of
    // -0.02 and -0.05 the second sorts first and stays.
    contacts.erase(std::unique(contacts.begin(), contacts.end(),
                               [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                   contacts.end());
}

void PhysicsWorld::MergeContacts()
{
    exits.clear();
    enters.clear();
    collisionEnters.clear();
    // Pairs not marked this step have ended; the rest close up, in order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < overlaps.size(); ++i)
    {
        if (overlaps[i].stamp != stepStamp)
        {
            // Only triggers have an exit to tell; an ended collision simply leaves the list.
            if (overlaps[i].key.Kind() == PairKind::Trigger)
            {
                exits.push_back(overlaps[i]);
            }
            continue;
        }
        if (kept != i)
        {
            overlaps[kept] = overlaps[i];
        }
        ++kept;
    }
    // The new pairs (contacts, sorted) merge in from the back, so nothing moves twice and the list
    // keeps its capacity.
    overlaps.resize(kept + contacts.size());
    std::size_t read = kept;
    std::size_t write = overlaps.size();
    // With 10 and 30 kept and 20 and 40 new, 40 goes to slot 3, 30 moves to slot 2, 20 takes slot
    // 1 and 10 stays put. The gap between write and read equals the number of contacts still to
    // place, so no unread entry is overwritten.
    for (std::size_t j = contacts.size(); j-- > 0;)
    {
        while (read > 0 && contacts[j].key < overlaps[read - 1].key)
        {
            overlaps[--write] = overlaps[--read];
        }
        const Contact& contact = contacts[j];
        Overlap& overlap = overlaps[--write];
        // The slot may still hold an older overlap, whose entered flags must not pass to the new
        // pair.
        overlap = Overlap{};
        overlap.key = contact.key;
        overlap.lowRef = contact.low->collider;
        overlap.highRef = contact.high->collider;
        overlap.lowBodyObject = BodyObjectOf(*contact.low);
        overlap.highBodyObject = BodyObjectOf(*contact.high);
        overlap.stamp = stepStamp;
    }
    for (const Contact& contact : contacts)
    {
        if (contact.key.Kind() == PairKind::Trigger)
        {
            enters.push_back(contact.key);
            continue;
        }
        // The lookup is a binary search, so it has to wait until the merge has left the list
        // sorted. The pair was just inserted and is therefore found.
        Overlap* overlap = FindOverlap(contact.key);
        collisionEnters.push_back(CollisionStart{contact.key, overlap->lowRef, overlap->highRef,
                                                 overlap->lowBodyObject, overlap->highBodyObject,
                                                 contactDetails[static_cast<std::size_t>(contact.detail)]});
    }
    RebuildOverlapIndex();
    // Departures since the last step are told with this step's exits, in the same order.
    exits.insert(exits.end(), departures.begin(), departures.end());
    departures.clear();
    // Sorting after the append puts both sources into one order by key.
    std::sort(exits.begin(), exits.end(), [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
}

// Relies on the sort order alone, so it works even while the hash index is stale. The pointer is
// good only until the list next changes.
PhysicsWorld::Overlap* PhysicsWorld::FindOverlap(const PairKey& key)
{
    auto found =
        std::lower_bound(overlaps.begin(), overlaps.end(), key,
                         [](const Overlap& overlap, const PairKey& wanted) { return overlap.key < wanted; });
    return found != overlaps.end() && found->key == key ? &*found : nullptr;
}

} // namespace engine::detail
