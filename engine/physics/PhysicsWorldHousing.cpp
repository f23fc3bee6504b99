/*
 * Builds Bullet shapes from collider geometry and gives each collider its place in the Bullet
 * world. A solid collider under a body becomes part of that body's shape, while a trigger or a
 * collider without a body gets a static collision object of its own. Attach and Detach move
 * records between these homes, and for a solid child of a body both end in RebuildShape, which
 * takes the body out of the world, refits shape, pose, mass and sweeping, and puts it back if it
 * is registered. ApplySettings passes changed Rigidbody values on to Bullet, and the filters are
 * derived from the colliders' layers.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldShared.h"

#include <algorithm>

namespace engine::detail
{

namespace
{

// Bullet's box margin lies inside the box; a box thinner than two margins gets a thinner one.
constexpr float BoxMargin = 0.04f;
// Shapes thinner than this would make Bullet's maths degenerate (world units).
constexpr float MinimumDimension = 0.001f;
// Bullet takes a mass of zero as static, so a dynamic body's mass stays above it: 0 or -5 becomes
// 0.001.
constexpr float MinimumMass = 0.001f;
// An empty body (only triggers) still needs some inertia to integrate; that of a small ball.
constexpr float EmptyInertiaPerKilogram = 0.1f;

} // namespace

// The caller owns the result. Bullet keeps only raw pointers to shapes, so a shape must outlive
// its use in a collision object or compound.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& geometry)
{
    switch (geometry.shape)
    {
    case Collider::Shape::Box:
    {
        btVector3 half(std::max(geometry.halfExtents.x, MinimumDimension),
                       std::max(geometry.halfExtents.y, MinimumDimension),
                       std::max(geometry.halfExtents.z, MinimumDimension));
        // Half extents of (0.5, 0.02, 0.5) give a margin of min(0.04, 0.01) = 0.01, which leaves a
        // core inside even the thinnest side.
        auto box = std::make_unique<btBoxShape>(half);
        // setMargin keeps the outer size: the margin is taken from inside the box.
        box->setMargin(std::min(BoxMargin, 0.5f * half[half.minAxis()]));
        return box;
    }
    case Collider::Shape::Sphere:
        return std::make_unique<btSphereShape>(std::max(geometry.radius, MinimumDimension));
    case Collider::Shape::Capsule:
    {
        // Bullet's capsule height runs between the centres of the caps, without the caps: a half
        // height of 0.5 and a radius of 0.25 make a capsule 1.5 long overall.
        float radius = std::max(geometry.radius, MinimumDimension);
        float height = 2.0f * geometry.halfHeight;
        if (geometry.axis == 0)
        {
            return std::make_unique<btCapsuleShapeX>(radius, height);
        }
        if (geometry.axis == 2)
        {
            return std::make_unique<btCapsuleShapeZ>(radius, height);
        }
        return std::make_unique<btCapsuleShape>(radius, height);
    }
    }
    // A shape value outside the three cases still yields a valid tiny sphere, not null.
    return std::make_unique<btSphereShape>(MinimumDimension);
}

// Carries the centre up through each local transform below the body's object. The centre (1, 0, 0)
// on an unrotated child at (0, 3, 0) with scale 2 becomes (2, 3, 0), and a body scale of 2 then
// makes it (4, 6, 0). The body's object must be the collider's own or an ancestor of it, or the
// walk runs on to the root.
btTransform RelativePose(const Collider& collider, const GameObject& bodyObject)
{
    const Transform* bodyTransform = &bodyObject.transform;
    Vector3 point = collider.center;
    Quaternion rotation = Quaternion::Identity();
    for (const Transform* t = &collider.GetTransform(); t && t != bodyTransform; t = t->Parent())
    {
        point = t->localRotation * Vector3::Scale(point, t->localScale) + t->localPosition;
        rotation = t->localRotation * rotation;
    }
    // A Bullet body carries no scale, so the body's own is worked into the offset. Its position
    // and rotation stay out, as they come with the body's world pose.
    point = Vector3::Scale(point, bodyTransform->LossyScale());
    return Pose(point, rotation);
}

// --- Housing colliders in Bullet -----------------------------------------------------------------

void PhysicsWorld::Attach(ColliderRecord& record, BodyRecord* body)
{
    // The record must be in no home and in no body's lists: nothing here looks for an earlier
    // entry, so attaching twice would list it twice.
    record.body = body;
    if (body)
    {
        // Triggers are members too, so that the body can let go of them when it leaves; only
        // solids become children and shape the body.
        body->members.push_back(&record);
    }
    if (body && !record.trigger)
    {
        record.home = ColliderRecord::Home::Compound;
        body->children.push_back(&record);
        RebuildShape(*body);
        return;
    }
    AddStandalone(record);
}

// Goes by the home, not the trigger flag. Serial and shape are kept, so the collider can be
// attached elsewhere and still be the same participant to its overlaps.
void PhysicsWorld::Detach(ColliderRecord& record)
{
    BodyRecord* body = record.body;
    switch (record.home)
    {
    case ColliderRecord::Home::Standalone:
        RemoveStandalone(record);
        break;
    case ColliderRecord::Home::Compound:
        // The record leaves the list before the rebuild, which lays out whatever the list holds
        // and renumbers it: without the first of three, the others become 0 and 1.
        body->children.erase(std::find(body->children.begin(), body->children.end(), &record));
        record.home = ColliderRecord::Home::None;
        RebuildShape(*body);
        break;
    case ColliderRecord::Home::None:
        break;
    }
    // Needed with a home of None as well: Forget clears the home beforehand and still wants the
    // record out of the members.
    if (body)
    {
        body->members.erase(std::find(body->members.begin(), body->members.end(), &record));
    }
    record.body = nullptr;
    record.home = ColliderRecord::Home::None;
    record.childIndex = -1;
}

void PhysicsWorld::FilterOf(const ColliderRecord& record, int& group, int& mask) const
{
    // Layer 3 gives group 8. The layer also indexes layerRows, which is why LayerOf keeps it
    // within 0 to 31.
    group = static_cast<int>(Bit(record.layer));
    mask = static_cast<int>(layerRows[record.layer]);
}

// Bullet filters a body as a whole, so its solid children's layers are combined: children on
// layers 0 and 3 give group 9. Passing this filter therefore says nothing about a particular
// child.
void PhysicsWorld::FilterOf(const BodyRecord& body, int& group, int& mask) const
{
    std::uint32_t groups = 0;
    std::uint32_t masks = 0;
    for (const ColliderRecord* child : body.children)
    {
        groups |= Bit(child->layer);
        masks |= layerRows[child->layer];
    }
    // A body without solid colliders meets nothing (group 0 passes no filter).
    group = static_cast<int>(groups);
    mask = static_cast<int>(masks);
}

void PhysicsWorld::AddStandalone(ColliderRecord& record)
{
    if (!record.object)
    {
        record.object = std::make_unique<btCollisionObject>();
        // Converted to Participant first because a void pointer has to be cast back to the type it
        // was made from, and bodies store the same base.
        record.object->setUserPointer(static_cast<Participant*>(&record));
    }
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (record.trigger)
    {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    // The pose comes from the stored geometry, so that must be set beforehand; if it is out of
    // date, SyncCollider corrects it right after attaching.
    object.setWorldTransform(Pose(record.geometry.center, record.geometry.rotation));
    int group = 0;
    int mask = 0;
    FilterOf(record, group, mask);
    dynamics->addCollisionObject(&object, group, mask);
    // Bullet skips pairs of two sleeping objects, and static ones count as asleep: a trigger on a
    // tile must still see a zombie without a body.
    object.forceActivationState(DISABLE_DEACTIVATION);
    record.home = ColliderRecord::Home::Standalone;
}

void PhysicsWorld::RemoveStandalone(ColliderRecord& record)
{
    dynamics->removeCollisionObject(record.object.get());
    record.home = ColliderRecord::Home::None;
}

void PhysicsWorld::ReplaceShape(ColliderRecord& record, const ShapeGeometry& geometry)
{
    record.geometry = geometry;
    switch (record.home)
    {
    case ColliderRecord::Home::Compound:
        // The body still points at the old shape: it goes while the body's shape is rebuilt.
        record.shapeStale = true;
        RebuildShape(*record.body);
        break;
    case ColliderRecord::Home::Standalone:
        // Out of the world before the assignment frees the old shape, and back in with the new
        // one.
        RemoveStandalone(record);
        record.shape = MakeShape(geometry);
        AddStandalone(record);
        break;
    case ColliderRecord::Home::None:
        record.shape = MakeShape(geometry);
        break;
    }
}

// Leaves the body with an empty compound and no offset, so it points at no collider's shape. The
// body must already be out of the world.
void PhysicsWorld::ClearShape(BodyRecord& body)
{
    btCompoundShape& compound = *body.compound;
    // Bullet fills a gap with the last child, so removing from the end moves no other child.
    while (compound.getNumChildShapes() > 0)
    {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    body.body->setCollisionShape(&compound);
    body.shapeOffset = btTransform::getIdentity();
}

// Lays out the solid children afresh: one serves directly as the body's shape, several go into the
// compound, none leaves it empty. Old shape pointers must be gone before stale shapes are remade,
// and mass and sweeping come after, as they measure the new shape.
void PhysicsWorld::RebuildShape(BodyRecord& body)
{
    RemoveBody(body);
    ClearShape(body);
    body.shapeStale = false;
    const GameObject& bodyObject = body.rigidbody->GetGameObject();
    for (std::size_t i = 0; i < body.children.size(); ++i)
    {
        ColliderRecord& child = *body.children[i];
        if (child.shapeStale)
        {
            child.shape = MakeShape(child.geometry);
            child.shapeStale = false;
        }
        // List and compound positions agree because the emptied compound is filled in list order;
        // SyncCollider uses this index to move one child.
        child.childIndex = static_cast<int>(i);
        child.childPose = RelativePose(*child.collider, bodyObject);
        if (body.children.size() > 1)
        {
            body.compound->addChildShape(child.childPose, child.shape.get());
        }
    }
    if (body.children.size() == 1)
    {
        body.shapeOffset = body.children.front()->childPose;
        body.body->setCollisionShape(body.children.front()->shape.get());
    }
    // The object's pose is the transform's (a dynamic body wrote it at its last step).
    const Transform& transform = bodyObject.transform;
    // A single child at (0, 1, 0) under an unrotated object at (5, 0, 0) puts the Bullet body at
    // (5, 1, 0).
    btTransform pose = Pose(transform.Position(), transform.Rotation()) * body.shapeOffset;
    body.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so both are
    // set lest a new offset look like motion.
    body.body->setInterpolationWorldTransform(pose);
    UpdateMass(body);
    UpdateContinuous(body);
    // Asks for registered, not for whether the body was in the world on entry: Forget takes a body
    // out and relies on a later rebuild to bring it back.
    if (body.registered)
    {
        AddBody(body);
    }
}

void PhysicsWorld::AddBody(BodyRecord& body)
{
    if (body.inWorld)
    {
        return;
    }
    int group = 0;
    int mask = 0;
    FilterOf(body, group, mask);
    dynamics->addRigidBody(body.body.get(), group, mask);
    body.body->forceActivationState(DISABLE_DEACTIVATION);
    body.inWorld = true;
}

void PhysicsWorld::RemoveBody(BodyRecord& body)
{
    if (!body.inWorld)
    {
        return;
    }
    dynamics->removeRigidBody(body.body.get());
    body.inWorld = false;
}

// Compares the Rigidbody with the copies in the record, so that Sync can call it at each step and
// pass on only what changed. With force, everything is passed.
void PhysicsWorld::ApplySettings(BodyRecord& body, bool force)
{
    const Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& bullet = *body.body;
    float mass = std::max(rigidbody.mass, MinimumMass);
    bool kindChanged = force || rigidbody.isKinematic != body.kinematic;
    if (kindChanged)
    {
        // Bullet keeps dynamic and other bodies in different lists: a switch means leaving and
        // coming back (pairs are filtered anew for the new kind).
        bool wasInWorld = body.inWorld;
        RemoveBody(body);
        body.kinematic = rigidbody.isKinematic;
        int flags = bullet.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        bullet.setCollisionFlags(body.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
        body.mass = mass;
        // Before AddBody, because mass also decides Bullet's static flag, and the body is listed
        // by its flags.
        UpdateMass(body);
        if (wasInWorld)
        {
            AddBody(body);
        }
    }
    else if (mass != body.mass)
    {
        body.mass = mass;
        UpdateMass(body);
    }
    // A kinematic body gets no gravity whatever useGravity says, so a change of kind comes through
    // here even if that field is unchanged.
    if (kindChanged || rigidbody.useGravity != body.gravity)
    {
        body.gravity = rigidbody.useGravity;
        if (body.gravity && !body.kinematic)
        {
            bullet.setFlags(bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            bullet.setGravity(ToBullet(gravity));
        }
        else
        {
            // Zero gravity alone would not last: adding a dynamic body to the world gives it the
            // world's gravity again unless this flag is set.
            bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            bullet.setGravity(btVector3(0, 0, 0));
        }
    }
    if (force || rigidbody.linearDamping != body.linearDamping ||
        rigidbody.angularDamping != body.angularDamping)
    {
        // Remembered unclamped, so a damping of 1.5 counts as unchanged at the next step although
        // Bullet gets 1.
        body.linearDamping = rigidbody.linearDamping;
        body.angularDamping = rigidbody.angularDamping;
        bullet.setDamping(Mathf::Clamp01(body.linearDamping), Mathf::Clamp01(body.angularDamping));
    }
    if (force || rigidbody.freezeRotation != body.freezeRotation)
    {
        body.freezeRotation = rigidbody.freezeRotation;
        bullet.setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
        // The zero factor keeps torques from turning the body, but a spin it already has would go
        // on.
        if (body.freezeRotation)
        {
            bullet.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    if (force || rigidbody.collisionDetectionMode != body.mode)
    {
        body.mode = rigidbody.collisionDetectionMode;
        UpdateContinuous(body);
    }
}

void PhysicsWorld::UpdateMass(BodyRecord& body)
{
    btRigidBody& bullet = *body.body;
    if (body.kinematic)
    {
        bullet.setMassProps(0.0f, btVector3(0, 0, 0));
    }
    else
    {
        // An empty compound has no volume to derive inertia from, so each axis gets 0.1 per
        // kilogram: 0.2 for a body of 2.
        btVector3 inertia(1, 1, 1);
        inertia *= EmptyInertiaPerKilogram * body.mass;
        if (!body.children.empty())
        {
            bullet.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        }
        bullet.setMassProps(body.mass, inertia);
    }
    // The solver uses the inertia in world space, which has to be derived anew from the local one.
    bullet.updateInertiaTensor();
}

void PhysicsWorld::UpdateContinuous(BodyRecord& body)
{
    btRigidBody& bullet = *body.body;
    // Bullet sweeps convex bodies only, so a compound (several colliders) always steps discretely.
    if (body.mode == CollisionDetectionMode::Discrete || body.children.size() != 1)
    {
        bullet.setCcdMotionThreshold(0.0f);
        bullet.setCcdSweptSphereRadius(0.0f);
        return;
    }
    btVector3 minimum;
    btVector3 maximum;
    bullet.getCollisionShape()->getAabb(btTransform::getIdentity(), minimum, maximum);
    btVector3 size = maximum - minimum;
    // A box of size 1 by 0.2 by 1 gives 0.1 here: it is swept once it moves more than 0.1 in a
    // step, with a sphere of radius 0.08.
    float smallestHalf = 0.5f * size[size.minAxis()];
    // Sweep once the body moves more than half its thinnest size in a step, with a sphere that fits
    // inside it.
    bullet.setCcdMotionThreshold(smallestHalf);
    bullet.setCcdSweptSphereRadius(0.8f * smallestHalf);
}

void PhysicsWorld::RefreshFilters()
{
    auto refresh = [&](btCollisionObject& object, int group, int mask)
    {
        // Bullet copies group and mask into the proxy when an object is added, so a changed layer
        // has no effect until written there. An object without a proxy gets its filter when it is
        // added.
        if (btBroadphaseProxy* proxy = object.getBroadphaseHandle())
        {
            proxy->m_collisionFilterGroup = group;
            proxy->m_collisionFilterMask = mask;
            // New proxies: pairs that the old filter refused are looked at again.
            dynamics->refreshBroadphaseProxy(&object);
        }
    };
    int group = 0;
    int mask = 0;
    for (ColliderRecord* record : colliders)
    {
        if (record->home == ColliderRecord::Home::Standalone)
        {
            FilterOf(*record, group, mask);
            refresh(*record->object, group, mask);
        }
    }
    for (BodyRecord* body : bodies)
    {
        if (body->inWorld)
        {
            FilterOf(*body, group, mask);
            refresh(*body->body, group, mask);
        }
    }
}

} // namespace engine::detail
