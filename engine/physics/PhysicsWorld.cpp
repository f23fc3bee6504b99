#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsMemory.h"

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
// Bullet's box margin lies inside the box; a box thinner than two margins gets a thinner one.
constexpr float BoxMargin = 0.04f;
// Shapes thinner than this would make Bullet's maths degenerate (world units).
constexpr float MinimumDimension = 0.001f;
constexpr float MinimumMass = 0.001f;
// An empty body (only triggers) still needs some inertia to integrate; that of a small ball.
constexpr float EmptyInertiaPerKilogram = 0.1f;

btVector3 ToBullet(Vector3 v)
{
    return {v.x, v.y, v.z};
}

btQuaternion ToBullet(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}

Vector3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

Quaternion FromBullet(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

btTransform Pose(Vector3 position, Quaternion rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

std::uint32_t Bit(int layer)
{
    return 1u << static_cast<unsigned>(layer);
}

void StepCurrentWorld()
{
    PhysicsWorld::Current().Step();
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& geometry)
{
    switch (geometry.shape)
    {
    case Collider::Shape::Box:
    {
        btVector3 half(std::max(geometry.halfExtents.x, MinimumDimension),
                       std::max(geometry.halfExtents.y, MinimumDimension),
                       std::max(geometry.halfExtents.z, MinimumDimension));
        auto box = std::make_unique<btBoxShape>(half);
        // setMargin keeps the outer size: the margin is taken from inside the box.
        box->setMargin(std::min(BoxMargin, 0.5f * half[half.minAxis()]));
        return box;
    }
    case Collider::Shape::Sphere:
        return std::make_unique<btSphereShape>(std::max(geometry.radius, MinimumDimension));
    case Collider::Shape::Capsule:
    {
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
    return std::make_unique<btSphereShape>(MinimumDimension);
}

// The pose of a collider's shape relative to its body's object, from the local transforms between
// them: exact whatever the body's world pose, so an unmoved child never looks moved by rounding.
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
    point = Vector3::Scale(point, bodyTransform->LossyScale());
    return Pose(point, rotation);
}

Vector3 VelocityOf(const ColliderRecord& record)
{
    return record.body ? record.body->velocityBeforeStep : Vector3::Zero();
}

ObjectRef<GameObject> BodyObjectOf(const ColliderRecord& record)
{
    if (!record.body)
    {
        return nullptr;
    }
    GameObject& bodyObject = record.body->rigidbody->GetGameObject();
    return &bodyObject == &record.collider->GetGameObject() ? nullptr : &bodyObject;
}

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
    constexpr std::size_t InlineCount = 16;
    std::array<ObjectRef<Behaviour>, InlineCount> listed;
    std::vector<ObjectRef<Behaviour>> more; // only for objects with very many behaviours
    std::size_t count = 0;
    for (const auto& component : object->Components())
    {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
        {
            if (count < InlineCount)
            {
                listed[count] = behaviour;
            }
            else
            {
                more.emplace_back(behaviour);
            }
            ++count;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        Behaviour* behaviour = i < InlineCount ? listed[i].Get() : more[i - InlineCount].Get();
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

// --- Taking part -------------------------------------------------------------------------------

int PhysicsWorld::LayerOf(const Collider& collider)
{
    int layer = collider.GetGameObject().layer;
    return layer >= 0 && layer < 32 ? layer : 0;
}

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
    record.serial = nextSerial++;
    colliders.push_back(&record);
    fresh.push_back(&record);
    record.layer = LayerOf(collider);
    record.trigger = collider.isTrigger;
    ShapeGeometry geometry = WorldGeometry(collider);
    if (!record.shape || !geometry.SameDimensions(record.geometry))
    {
        record.shape = MakeShape(geometry);
    }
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
        std::uint32_t serial = record.serial;
        record.serial = 0;
        EndOverlapsOf(serial);
    }
    if (destroying)
    {
        FlushDepartures(collider);
    }
}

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
    overlapIndexStale = true;
}

void PhysicsWorld::FlushDepartures(Collider& collider)
{
    ObjectRef<Collider> departing = &collider;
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
    body.registered = true;
    bodies.push_back(&body);
    Transform& transform = rigidbody.GetTransform();
    btTransform pose = Pose(transform.Position(), transform.Rotation()) * body.shapeOffset;
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    body.writtenPosition = transform.Position();
    body.writtenRotation = transform.Rotation();
    body.hasMovePosition = false;
    body.hasMoveRotation = false;
    ApplySettings(body, true);
    body.body->setLinearVelocity(ToBullet(rigidbody.pendingVelocity));
    body.body->setAngularVelocity(ToBullet(rigidbody.pendingAngularVelocity));
    body.body->setInterpolationLinearVelocity(ToBullet(rigidbody.pendingVelocity));
    body.body->clearForces();
    AddBody(body);
    Adopt(body, rigidbody.GetGameObject());
}

void PhysicsWorld::Adopt(BodyRecord& body, GameObject& object)
{
    for (const auto& component : object.Components())
    {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->record && collider->record->serial != 0 &&
            collider->record->body != &body && FindBody(*collider) == &body)
        {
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
    body.registered = false;
    bodies.erase(std::find(bodies.begin(), bodies.end(), &body));
    // A body that stops taking part comes back at rest (pools reuse bodies).
    rigidbody.pendingVelocity = Vector3::Zero();
    rigidbody.pendingAngularVelocity = Vector3::Zero();
    RemoveBody(body);
    std::vector<ColliderRecord*> members;
    members.swap(body.members);
    body.children.clear();
    ClearShape(body);
    for (ColliderRecord* member : members)
    {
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
        if (member->home == ColliderRecord::Home::Compound)
        {
            member->home = ColliderRecord::Home::None;
        }
        member->body = nullptr;
    }
    body.members.clear();
    body.children.clear();
    ClearShape(body);
}

// --- Housing colliders in Bullet -----------------------------------------------------------------

void PhysicsWorld::Attach(ColliderRecord& record, BodyRecord* body)
{
    record.body = body;
    if (body)
    {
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

void PhysicsWorld::Detach(ColliderRecord& record)
{
    BodyRecord* body = record.body;
    switch (record.home)
    {
    case ColliderRecord::Home::Standalone:
        RemoveStandalone(record);
        break;
    case ColliderRecord::Home::Compound:
        body->children.erase(std::find(body->children.begin(), body->children.end(), &record));
        record.home = ColliderRecord::Home::None;
        RebuildShape(*body);
        break;
    case ColliderRecord::Home::None:
        break;
    }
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
    group = static_cast<int>(Bit(record.layer));
    mask = static_cast<int>(layerRows[record.layer]);
}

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
        RemoveStandalone(record);
        record.shape = MakeShape(geometry);
        AddStandalone(record);
        break;
    case ColliderRecord::Home::None:
        record.shape = MakeShape(geometry);
        break;
    }
}

void PhysicsWorld::ClearShape(BodyRecord& body)
{
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
    {
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    }
    body.body->setCollisionShape(&compound);
    body.shapeOffset = btTransform::getIdentity();
}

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
    btTransform pose = Pose(transform.Position(), transform.Rotation()) * body.shapeOffset;
    body.body->setWorldTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    UpdateMass(body);
    UpdateContinuous(body);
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
            bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            bullet.setGravity(btVector3(0, 0, 0));
        }
    }
    if (force || rigidbody.linearDamping != body.linearDamping ||
        rigidbody.angularDamping != body.angularDamping)
    {
        body.linearDamping = rigidbody.linearDamping;
        body.angularDamping = rigidbody.angularDamping;
        bullet.setDamping(Mathf::Clamp01(body.linearDamping), Mathf::Clamp01(body.angularDamping));
    }
    if (force || rigidbody.freezeRotation != body.freezeRotation)
    {
        body.freezeRotation = rigidbody.freezeRotation;
        bullet.setAngularFactor(body.freezeRotation ? 0.0f : 1.0f);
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
        btVector3 inertia(1, 1, 1);
        inertia *= EmptyInertiaPerKilogram * body.mass;
        if (!body.children.empty())
        {
            bullet.getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        }
        bullet.setMassProps(body.mass, inertia);
    }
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

// --- The step --------------------------------------------------------------------------------------

void PhysicsWorld::SyncCollider(ColliderRecord& record, bool& layersChanged)
{
    const Collider& collider = *record.collider;
    if (record.home == ColliderRecord::Home::None)
    {
        Attach(record, FindBody(collider));
    }
    if (collider.isTrigger != record.trigger)
    {
        Detach(record);
        record.trigger = collider.isTrigger;
        Attach(record, FindBody(collider));
    }
    ShapeGeometry geometry = WorldGeometry(collider);
    if (!geometry.SameDimensions(record.geometry))
    {
        ReplaceShape(record, geometry);
    }
    int layer = LayerOf(collider);
    if (layer != record.layer)
    {
        record.layer = layer;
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
                body.compound->updateChildTransform(record.childIndex, pose, true);
            }
        }
    }
    record.geometry = geometry;
}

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

void PhysicsWorld::Sync()
{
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
        body.body->setWorldTransform(pose);
        body.body->setInterpolationWorldTransform(pose);
    }
    body.writtenPosition = position;
    body.writtenRotation = rotation;
    body.velocityBeforeStep = FromBullet(body.body->getLinearVelocity());
}

void PhysicsWorld::WriteBack()
{
    for (BodyRecord* body : bodies)
    {
        if (body->kinematic)
        {
            continue;
        }
        btTransform pose = body->ObjectPose();
        Transform& transform = body->rigidbody->GetTransform();
        transform.SetPosition(FromBullet(pose.getOrigin()));
        transform.SetRotation(FromBullet(pose.getRotation()));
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
    dynamics->stepSimulation(step, 0, step);
    WriteBack();
    GatherContacts();
    MergeContacts();
    Deliver();
}

// --- Pairs and contacts --------------------------------------------------------------------------

bool PhysicsWorld::PairWanted(const btBroadphaseProxy& first, const btBroadphaseProxy& second) const
{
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
    if ((a.body && a.body == b.body) || (a.object && a.object == b.object))
    {
        return false;
    }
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
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->children.size())
    {
        return body->children[static_cast<std::size_t>(childIndex)];
    }
    // Contacts made by the continuous sweep name the body, not a child.
    return body->children.front();
}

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
    auto& trigger = *static_cast<ColliderRecord*>(a);
    if (b->kind == Participant::Kind::Collider)
    {
        AddTriggerContact(trigger, *static_cast<ColliderRecord*>(b));
        return;
    }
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
    bool firstLow = first.serial < second.serial;
    Touch(firstLow ? first : second, firstLow ? second : first, PairKind::Trigger, 0.0f);
}

bool PhysicsWorld::Touch(ColliderRecord& low, ColliderRecord& high, PairKind kind, float distance)
{
    PairKey key = PairKey::Of(low.serial, high.serial, kind);
    // Nearly every pair in touch was in touch at the last step: marking it is all it needs.
    std::size_t mask = overlapIndex.size() - 1;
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
    contacts.push_back(Contact{key, &low, &high, distance, -1});
    return true;
}

void PhysicsWorld::RebuildOverlapIndex()
{
    std::size_t size = 64;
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
            detail.normalTowardLow = aLow ? normalOnB : -normalOnB;
            detail.velocityLow = VelocityOf(low);
            detail.velocityHigh = VelocityOf(high);
            contactDetails.push_back(detail);
            contacts.back().detail = static_cast<int>(contactDetails.size()) - 1;
        }
    }
    // The new pairs, once each: the deepest contact of a pair stands for it.
    std::sort(contacts.begin(), contacts.end(),
              [](const Contact& x, const Contact& y)
              { return x.key < y.key || (x.key == y.key && x.distance < y.distance); });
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
    for (std::size_t j = contacts.size(); j-- > 0;)
    {
        while (read > 0 && contacts[j].key < overlaps[read - 1].key)
        {
            overlaps[--write] = overlaps[--read];
        }
        const Contact& contact = contacts[j];
        Overlap& overlap = overlaps[--write];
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
        Overlap* overlap = FindOverlap(contact.key);
        collisionEnters.push_back(CollisionStart{contact.key, overlap->lowRef, overlap->highRef,
                                                 overlap->lowBodyObject, overlap->highBodyObject,
                                                 contactDetails[static_cast<std::size_t>(contact.detail)]});
    }
    RebuildOverlapIndex();
    // Departures since the last step are told with this step's exits, in the same order.
    exits.insert(exits.end(), departures.begin(), departures.end());
    departures.clear();
    std::sort(exits.begin(), exits.end(), [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
}

PhysicsWorld::Overlap* PhysicsWorld::FindOverlap(const PairKey& key)
{
    auto found =
        std::lower_bound(overlaps.begin(), overlaps.end(), key,
                         [](const Overlap& overlap, const PairKey& wanted) { return overlap.key < wanted; });
    return found != overlaps.end() && found->key == key ? &*found : nullptr;
}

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

// --- Queries and settings ----------------------------------------------------------------------------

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
