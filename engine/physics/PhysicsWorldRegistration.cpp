/*
 * Brings colliders and rigidbodies into the physics world and takes them out again, keeping lists,
 * Bullet objects and overlaps in agreement. A collider takes part while its serial is not zero, a
 * body while it is registered. Either may arrive first: a collider looks for the nearest
 * registered body at or above its object, and a body arriving later adopts the colliders below it.
 * Unregister leaves a component ready to return and turns a collider's trigger overlaps into
 * departures that are still to be told, whereas Forget drops it without notifications and without
 * reading a transform.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldShared.h"

#include <algorithm>

namespace engine::detail
{

// --- Taking part -------------------------------------------------------------------------------

int PhysicsWorld::LayerOf(const Collider& collider)
{
    // Layers outside the range count as 0, so the result is fit for the shift in Bit and as an
    // index: -1 and 32 both give 0.
    int layer = collider.GetGameObject().layer;
    return layer >= 0 && layer < 32 ? layer : 0;
}

// The nearest registered body wins, the collider's own object included. An unregistered one is
// passed over, so the collider may belong to a body further up; null means it belongs to none.
BodyRecord* PhysicsWorld::FindBody(const Collider& collider) const
{
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
    {
        for (const auto& component : t->GetGameObject().Components())
        {
            auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            if (rigidbody && rigidbody->record && rigidbody->record->registered)
            {
                return rigidbody->record.get();
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Register(Collider& collider)
{
    if (!collider.record)
    {
        collider.record = std::make_unique<ColliderRecord>(collider);
    }
    ColliderRecord& record = *collider.record;
    if (record.serial != 0)
    {
        return;
    }
    // Each stay gets a new number, which lets a delivery tell an earlier stay from the present
    // one: a collider that left as 7 may return as 12.
    record.serial = nextSerial++;
    colliders.push_back(&record);
    fresh.push_back(&record);
    record.layer = LayerOf(collider);
    record.trigger = collider.isTrigger;
    ShapeGeometry geometry = WorldGeometry(collider);
    // Record and shape outlast Unregister, and a shape holds no pose, so a collider that has
    // merely moved while away keeps its shape.
    if (!record.shape || !geometry.SameDimensions(record.geometry))
    {
        record.shape = MakeShape(geometry);
    }
    // Stored before Attach, which places a standalone object from it.
    record.geometry = geometry;
    record.shapeStale = false;
    Attach(record, FindBody(collider));
}

void PhysicsWorld::Unregister(Collider& collider, bool destroying)
{
    ColliderRecord& record = *collider.record;
    if (record.serial != 0)
    {
        Detach(record);
        colliders.erase(std::find(colliders.begin(), colliders.end(), &record));
        fresh.erase(std::remove(fresh.begin(), fresh.end(), &record), fresh.end());
        // Zeroed before any exit is delivered, so that DeliverExit does not take the collider for
        // one that has come back.
        std::uint32_t serial = record.serial;
        record.serial = 0;
        EndOverlapsOf(serial);
    }
    if (destroying)
    {
        // A collider being destroyed can't wait for the next step, as its handle must still
        // resolve for the exits to be told. This comes last because listeners run here and may
        // change the world themselves.
        FlushDepartures(collider);
    }
}

// Takes the participant's pairs out of the list, closing the gaps in place and keeping the order
// of the rest.
void PhysicsWorld::EndOverlapsOf(std::uint32_t serial)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < overlaps.size(); ++i)
    {
        Overlap& overlap = overlaps[i];
        if (overlap.key.Low() == serial || overlap.key.High() == serial)
        {
            // Collisions only report their start; an ended one needs no notification.
            if (overlap.key.Kind() == PairKind::Trigger)
            {
                departures.push_back(overlap);
            }
            continue;
        }
        if (kept != i)
        {
            overlaps[kept] = overlap;
        }
        ++kept;
    }
    overlaps.erase(overlaps.begin() + static_cast<std::ptrdiff_t>(kept), overlaps.end());
    // Entries have moved, so the index over them no longer holds; Step rebuilds it before
    // simulating.
    overlapIndexStale = true;
}

void PhysicsWorld::FlushDepartures(Collider& collider)
{
    ObjectRef<Collider> departing = &collider;
    // Gathered in a list of its own first: a listener called below may end further overlaps and so
    // write to departures.
    std::vector<Overlap> due;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < departures.size(); ++i)
    {
        if (departures[i].lowRef == departing || departures[i].highRef == departing)
        {
            due.push_back(departures[i]);
            continue;
        }
        if (kept != i)
        {
            departures[kept] = departures[i];
        }
        ++kept;
    }
    departures.erase(departures.begin() + static_cast<std::ptrdiff_t>(kept), departures.end());
    // Sorted by key, so the order of the exits does not depend on the order in which the overlaps
    // ended.
    std::sort(due.begin(), due.end(), [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
    for (const Overlap& overlap : due)
    {
        DeliverExit(overlap, Audience::Destruction);
    }
}

void PhysicsWorld::Forget(Collider& collider)
{
    ColliderRecord& record = *collider.record;
    if (record.serial != 0)
    {
        // Inside World::Reset parents may already be gone: no transform may be read here, so a body
        // that loses a child drops its shape now and rebuilds it at the next sync.
        if (record.home == ColliderRecord::Home::Compound)
        {
            BodyRecord& body = *record.body;
            RemoveBody(body);
            ClearShape(body);
            // Taken out by hand, with the home set to None, so that Detach below only clears the
            // membership and does not rebuild the shape.
            body.children.erase(std::find(body.children.begin(), body.children.end(), &record));
            body.shapeStale = true;
            record.home = ColliderRecord::Home::None;
        }
        Detach(record);
        colliders.erase(std::find(colliders.begin(), colliders.end(), &record));
        fresh.erase(std::remove(fresh.begin(), fresh.end(), &record), fresh.end());
        record.serial = 0;
    }
    // Compared as handles, never resolved: this runs inside World::Reset too.
    ObjectRef<Collider> forgotten = &collider;
    // Matching by handle instead of serial also finds departures left over from earlier stays.
    auto names = [&](const Overlap& overlap)
    { return overlap.lowRef == forgotten || overlap.highRef == forgotten; };
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), names), overlaps.end());
    overlapIndexStale = true;
    departures.erase(std::remove_if(departures.begin(), departures.end(), names), departures.end());
}

void PhysicsWorld::Register(Rigidbody& rigidbody)
{
    if (!rigidbody.record)
    {
        auto record = std::make_unique<BodyRecord>(rigidbody);
        record->compound = std::make_unique<btCompoundShape>();
        // The mass is provisional, as ApplySettings sets the real one. There is no motion state:
        // PlaceBody and WriteBack carry the poses.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, record->compound.get());
        record->body = std::make_unique<btRigidBody>(info);
        record->body->setUserPointer(static_cast<Participant*>(record.get()));
        rigidbody.record = std::move(record);
    }
    BodyRecord& body = *rigidbody.record;
    if (body.registered)
    {
        return;
    }
    // Set before Adopt, because FindBody sees registered bodies only.
    body.registered = true;
    bodies.push_back(&body);
    Transform& transform = rigidbody.GetTransform();
    btTransform pose = Pose(transform.Position(), transform.Rotation()) * body.shapeOffset;
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    // Recorded as the pose Bullet already has, so that PlaceBody does not take it for a move.
    body.writtenPosition = transform.Position();
    body.writtenRotation = transform.Rotation();
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    ApplySettings(body, true);
    body.body->setLinearVelocity(ToBullet(rigidbody.pendingVelocity));
    body.body->setAngularVelocity(ToBullet(rigidbody.pendingAngularVelocity));
    body.body->setInterpolationLinearVelocity(ToBullet(rigidbody.pendingVelocity));
    // The Bullet body is reused when a Rigidbody returns, and forces from its last stay must not
    // act on it.
    body.body->clearForces();
    AddBody(body);
    Adopt(body, rigidbody.GetGameObject());
}

// Goes down the whole hierarchy, but takes only colliders whose nearest registered body is this
// one. Those not taking part are left alone and find the body when they register.
void PhysicsWorld::Adopt(BodyRecord& body, GameObject& object)
{
    for (const auto& component : object.Components())
    {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->record && collider->record->serial != 0 &&
            collider->record->body != &body && FindBody(*collider) == &body)
        {
            // The collider may stand alone or belong to a body further up, so it has to leave that
            // place first.
            Detach(*collider->record);
            Attach(*collider->record, &body);
        }
    }
    for (Transform* child : object.transform.Children())
    {
        Adopt(body, child->GetGameObject());
    }
}

void PhysicsWorld::Unregister(Rigidbody& rigidbody)
{
    BodyRecord& body = *rigidbody.record;
    if (!body.registered)
    {
        return;
    }
    // Cleared before the members are rehoused, so that FindBody passes this body over and they go
    // to one further up or stand alone.
    body.registered = false;
    bodies.erase(std::find(bodies.begin(), bodies.end(), &body));
    // A body that stops taking part comes back at rest (pools reuse bodies).
    rigidbody.pendingVelocity = Vector3::Zero();
    rigidbody.pendingAngularVelocity = Vector3::Zero();
    RemoveBody(body);
    // The members are taken over in one go; detaching them one by one would rebuild the shape for
    // each solid child.
    std::vector<ColliderRecord*> members;
    members.swap(body.members);
    body.children.clear();
    ClearShape(body);
    for (ColliderRecord* member : members)
    {
        // A trigger has its own object in Bullet's world, which must be removed; solid members
        // already left with the body's shape.
        if (member->home == ColliderRecord::Home::Standalone)
        {
            RemoveStandalone(*member);
        }
        member->home = ColliderRecord::Home::None;
        member->body = nullptr;
        // A collider whose object is going inactive or away is about to leave too; rehousing it
        // would only be undone. It waits out of Bullet (the next sync rehouses it if it stays).
        GameObject& object = member->collider->GetGameObject();
        if (object.ActiveInHierarchy() && !object.IsDestroyRequested() &&
            !member->collider->IsDestroyRequested())
        {
            Attach(*member, FindBody(*member->collider));
        }
    }
    members.clear();
    body.members.swap(members); // keeps the capacity for the next time
}

void PhysicsWorld::Forget(Rigidbody& rigidbody)
{
    BodyRecord& body = *rigidbody.record;
    if (body.registered)
    {
        body.registered = false;
        bodies.erase(std::find(bodies.begin(), bodies.end(), &body));
        RemoveBody(body);
    }
    for (ColliderRecord* member : body.members)
    {
        // A solid member loses its place along with the body and waits for SyncCollider to attach
        // it again. A trigger keeps its own object and thus its home.
        if (member->home == ColliderRecord::Home::Compound)
        {
            member->home = ColliderRecord::Home::None;
        }
        member->body = nullptr;
    }
    body.members.clear();
    body.children.clear();
    // The shapes belong to the collider records, so the body must not go on pointing at them.
    ClearShape(body);
}

} // namespace engine::detail
