/*
 * Runs one physics step: it brings Bullet up to date with the scene, simulates, writes the results
 * to the transforms and notifies listeners. Sync finds changes by comparing the live components
 * with the values in their records, so game code can set fields and transforms directly. The
 * step's own listeners run first, so that their changes are still synced, and deliveries come
 * last, when transforms and overlaps are current.
 */
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldShared.h"

namespace engine::detail
{

// --- The step --------------------------------------------------------------------------------------

void PhysicsWorld::SyncCollider(ColliderRecord& record, bool& layersChanged)
{
    const Collider& collider = *record.collider;
    // A collider is left without a home when its body was unregistered or forgotten; if it still
    // takes part, it finds a new one here.
    if (record.home == ColliderRecord::Home::None)
    {
        Attach(record, FindBody(collider));
    }
    if (collider.isTrigger != record.trigger)
    {
        // The flag decides the home in Attach, so it changes only between leaving the old home and
        // entering the new one.
        Detach(record);
        record.trigger = collider.isTrigger;
        Attach(record, FindBody(collider));
    }
    ShapeGeometry geometry = WorldGeometry(collider);
    if (!geometry.SameDimensions(record.geometry))
    {
        // This also stores the new geometry and its pose, so a standalone collider needs no
        // further move below.
        ReplaceShape(record, geometry);
    }
    int layer = LayerOf(collider);
    if (layer != record.layer)
    {
        record.layer = layer;
        // Only noted here: Sync refreshes the filters once after the loop, however many layers
        // changed.
        layersChanged = true;
    }
    if (record.home == ColliderRecord::Home::Standalone)
    {
        if (!geometry.SamePose(record.geometry))
        {
            record.object->setWorldTransform(Pose(geometry.center, geometry.rotation));
            dynamics->updateSingleAabb(record.object.get());
        }
    }
    else if (record.home == ColliderRecord::Home::Compound)
    {
        BodyRecord& body = *record.body;
        btTransform pose = RelativePose(collider, body.rigidbody->GetGameObject());
        if (!(pose == record.childPose))
        {
            record.childPose = pose;
            if (body.children.size() == 1)
            {
                RebuildShape(body); // the offset of the body's shape moved
            }
            else
            {
                // The shape pointers stay as they are, so moving this child by the index from
                // RebuildShape is enough.
                body.compound->updateChildTransform(record.childIndex, pose, true);
            }
        }
    }
    record.geometry = geometry;
}

void PhysicsWorld::Sync()
{
    // Stale bodies come before the colliders: their compound is empty, and SyncCollider would
    // otherwise address children that are not in it.
    for (BodyRecord* body : bodies)
    {
        if (body->shapeStale)
        {
            RebuildShape(*body);
        }
        ApplySettings(*body, false);
    }
    bool layersChanged = false;
    for (ColliderRecord* record : colliders)
    {
        SyncCollider(*record, layersChanged);
    }
    if (layersChanged)
    {
        RefreshFilters();
    }
    // After the colliders, because syncing them can change the shape offset that goes into the
    // body's pose.
    for (BodyRecord* body : bodies)
    {
        PlaceBody(*body);
    }
    fresh.clear();
}

void PhysicsWorld::PlaceBody(BodyRecord& body)
{
    Transform& transform = body.rigidbody->GetTransform();
    bool moved = body.hasMovePosition || body.hasMoveRotation;
    // Requested moves go through the transform, so the single read below covers them and changes
    // made directly to the transform.
    if (body.hasMovePosition)
    {
        transform.SetPosition(body.movePosition);
    }
    if (body.hasMoveRotation)
    {
        transform.SetRotation(body.moveRotation.Normalized());
    }
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    Vector3 position = transform.Position();
    Quaternion rotation = transform.Rotation();
    btTransform pose = Pose(position, rotation) * body.shapeOffset;
    if (body.kinematic)
    {
        // Only the world pose: Bullet derives the step's velocity from the last one, so the body
        // pushes what is in its way.
        body.body->setWorldTransform(pose);
    }
    else if (moved || !(position == body.writtenPosition) || !(rotation == body.writtenRotation))
    {
        // Reached only if the object was moved since the last step; otherwise Bullet's own pose
        // stands and gathers no rounding from the trip through the transform.
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
    }
    body.writtenPosition = position;
    body.writtenRotation = rotation;
    // Taken now because the solver changes the velocity when it resolves contacts.
    body.velocityBeforeStep = FromBullet(body.body->getLinearVelocity());
}

void PhysicsWorld::WriteBack()
{
    for (BodyRecord* body : bodies)
    {
        // A kinematic body gets its pose from the transform, so there is nothing to write back.
        if (body->kinematic)
        {
            continue;
        }
        btTransform pose = body->ObjectPose();
        Transform& transform = body->rigidbody->GetTransform();
        transform.SetPosition(FromBullet(pose.getOrigin()));
        transform.SetRotation(FromBullet(pose.getRotation()));
        // Read back instead of copied from the pose: under a parent the conversion may round, and
        // PlaceBody compares exactly.
        body->writtenPosition = transform.Position();
        body->writtenRotation = transform.Rotation();
        // Queries before the next step see the body where this step left it.
        dynamics->updateSingleAabb(body->body.get());
        for (ColliderRecord* child : body->children)
        {
            btTransform childPose = pose * child->childPose;
            child->geometry.Place(FromBullet(childPose.getOrigin()), FromBullet(childPose.getRotation()));
        }
    }
}

void PhysicsWorld::Step()
{
    onStep.Invoke();
    Sync();
    float step = Time::FixedDeltaTime();
    // Trigger overlaps are added during the step, contacts of solids after it.
    contacts.clear();
    contactDetails.clear();
    ++stepStamp;
    if (overlapIndexStale)
    {
        RebuildOverlapIndex();
    }
    // With zero substeps Bullet takes a single step of exactly the given length and does no
    // subdividing or interpolation of its own.
    dynamics->stepSimulation(step, 0, step);
    WriteBack();
    GatherContacts();
    MergeContacts();
    Deliver();
}

} // namespace engine::detail
