#pragma once
// Private to engine/physics: the Bullet world behind Physics, Collider and Rigidbody, and the
// bookkeeping of overlaps and notifications. The only place that includes Bullet.
//
// How game objects map onto Bullet:
// - a collider without a Rigidbody, and every trigger, is a Bullet collision object of its own
//   ("standalone"), static, placed from its transform before each step;
// - a Rigidbody is one Bullet rigid body whose compound shape holds its solid colliders ("children").
//   Bullet's no-response flag is per object, not per child shape, which is why a body's triggers
//   stay standalone;
// - which pairs Bullet looks at is decided by PairFilter (layers, triggers, dynamic bodies); the
//   contacts Bullet keeps are read after each step and turned into enter and exit notifications.

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail
{

struct BodyRecord;

// What a Bullet collision object stands for; its user pointer points here.
struct Participant
{
    enum class Kind
    {
        Collider,
        Body,
    };
    explicit Participant(Kind participantKind) : kind(participantKind) {}
    Kind kind;
};

struct ColliderRecord : Participant
{
    enum class Home
    {
        None,       // not in Bullet (not taking part, or waiting to be re-housed at the next sync)
        Standalone, // its own collision object
        Compound,   // a child of its body's compound shape
    };

    explicit ColliderRecord(Collider& owner) : Participant(Kind::Collider), collider(&owner) {}

    Collider* collider;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;          // made the first time it is standalone
    ShapeGeometry geometry;                             // what Bullet has, as of the last sync
    btTransform childPose = btTransform::getIdentity(); // relative to its body, when a child
    BodyRecord* body = nullptr;                         // the body it moves with, if any
    Home home = Home::None;
    int childIndex = -1;      // its place in the compound, when a child
    bool shapeStale = false;  // dimensions changed; rebuilt with its body's compound
    std::uint32_t serial = 0; // order of taking part; 0 while it does not
    int layer = 0;
    bool trigger = false;
};

struct BodyRecord : Participant
{
    explicit BodyRecord(Rigidbody& owner) : Participant(Kind::Body), rigidbody(&owner) {}

    Rigidbody* rigidbody;
    // Several solid colliders make a compound shape. A single one is the body's shape itself, because
    // Bullet sweeps only convex bodies for continuous detection (projectiles have one collider); the
    // body's pose in Bullet is then the collider's, `shapeOffset` away from the object's pose.
    std::unique_ptr<btCompoundShape> compound;
    btTransform shapeOffset = btTransform::getIdentity();
    std::unique_ptr<btRigidBody> body;     // declared after its shapes: destroyed first
    std::vector<ColliderRecord*> members;  // every collider moving with it
    std::vector<ColliderRecord*> children; // its solid members, in compound child order
    bool registered = false;
    bool inWorld = false;
    bool shapeStale = false; // a child was dropped without rebuilding (in a destructor); done at sync

    // Settings as last applied to Bullet.
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    bool freezeRotation = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;

    // The pose last written to the transform: a different one there means game code moved it.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 velocityBeforeStep;

    // The pose of the Rigidbody's object (Bullet has the pose of the body's shape).
    btTransform ObjectPose() const { return body->getWorldTransform() * shapeOffset.inverse(); }
};

// Calls the notification hooks of Behaviour (a friend of it).
struct PhysicsAccess
{
    static void TriggerEnter(Behaviour& behaviour, Collider& other) { behaviour.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& behaviour, Collider& other) { behaviour.OnTriggerExit(other); }
    static void CollisionEnter(Behaviour& behaviour, const Collision& collision)
    {
        behaviour.OnCollisionEnter(collision);
    }
    static bool IsAwake(const Behaviour& behaviour) { return behaviour.awoken; }
};

class PhysicsWorld
{
public:
    // The current world's physics, made on first use.
    static PhysicsWorld& Current();
    // The current world's physics if it has been made (destructors must not make one).
    static PhysicsWorld* Existing();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider& collider);
    // `destroying`: the collider goes away now, so its departures are told at once.
    void Unregister(Collider& collider, bool destroying);
    // Tells now the departures still waiting that name this collider (it is being destroyed).
    void FlushDepartures(Collider& collider);
    // The collider's destructor: drop everything about it without telling anyone.
    void Forget(Collider& collider);

    void Register(Rigidbody& rigidbody);
    void Unregister(Rigidbody& rigidbody);
    void Forget(Rigidbody& rigidbody);

    void Step();
    void Sync();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool hitTriggers);
    int OverlapSphere(Vector3 center, float radius, Collider** results, int capacity, int layerMask,
                      bool hitTriggers);

    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 acceleration);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersMeet(int layerA, int layerB) const { return (layerRows[layerA] >> layerB) & 1u; }

    Event<>& OnStep() { return onStep; }

    // Decides which pairs of Bullet objects are worth a narrow-phase look.
    bool PairWanted(const btBroadphaseProxy& first, const btBroadphaseProxy& second) const;

private:
    enum class PairKind : std::uint8_t
    {
        Trigger,
        Collision,
    };
    // A pair of colliders, the one that began taking part first as `low`: the stable order of every
    // notification, and the key of the sorted overlap list. Packed in one word because thousands are
    // sorted every step: serials take 31 bits (two billion colliders enabled in one world).
    struct PairKey
    {
        std::uint64_t value = 0;
        static PairKey Of(std::uint32_t low, std::uint32_t high, PairKind kind)
        {
            return {(std::uint64_t{low} << 32) | (std::uint64_t{high} << 1) |
                    static_cast<std::uint64_t>(kind)};
        }
        std::uint32_t Low() const { return static_cast<std::uint32_t>(value >> 32); }
        std::uint32_t High() const { return static_cast<std::uint32_t>(value >> 1) & 0x7FFFFFFFu; }
        PairKind Kind() const { return static_cast<PairKind>(value & 1u); }
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    // A pair in touch as of the last step.
    struct Overlap
    {
        PairKey key;
        ObjectRef<Collider> lowRef;
        ObjectRef<Collider> highRef;
        // The Rigidbody's object of each side when it is not the collider's own: it heard the enter,
        // so it hears the exit, even if the collider has left its body meanwhile.
        ObjectRef<GameObject> lowBodyObject;
        ObjectRef<GameObject> highBodyObject;
        std::uint32_t stamp = 0; // the last step that found the pair in touch
        bool lowEntered = false; // this side has been told of the enter (so it is owed the exit)
        bool highEntered = false;
    };
    // A pair found in touch at this step that was not in touch at the last one.
    struct Contact
    {
        PairKey key;
        ColliderRecord* low = nullptr;
        ColliderRecord* high = nullptr;
        float distance = 0.0f;
        int detail = -1; // collisions: index into contactDetails
    };
    struct ContactDetail
    {
        Vector3 pointOnLow;
        Vector3 pointOnHigh;
        Vector3 normalTowardLow;
        Vector3 velocityLow;
        Vector3 velocityHigh;
    };
    // A collision that began at this step, as it is delivered.
    struct CollisionStart
    {
        PairKey key;
        ObjectRef<Collider> lowRef;
        ObjectRef<Collider> highRef;
        ObjectRef<GameObject> lowBodyObject;
        ObjectRef<GameObject> highBodyObject;
        ContactDetail detail;
    };
    enum class Audience
    {
        Step,        // active and enabled behaviours
        Destruction, // also the not yet destroyed behaviours of objects being destroyed
    };

    // Trigger pairs never reach Bullet's narrow phase: the near callback answers them with an exact
    // overlap test (during the step, at the poses Bullet uses) and leaves solid pairs to Bullet.
    struct Dispatcher : btCollisionDispatcher
    {
        Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& owner);
        static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                 const btDispatcherInfo& info);
        PhysicsWorld& world;
    };

    struct PairFilter : btOverlapFilterCallback
    {
        explicit PairFilter(const PhysicsWorld& owner) : world(owner) {}
        bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override
        {
            return world.PairWanted(*first, *second);
        }
        const PhysicsWorld& world;
    };

    static int LayerOf(const Collider& collider);
    BodyRecord* FindBody(const Collider& collider) const;
    void Adopt(BodyRecord& body, GameObject& object);

    void Attach(ColliderRecord& record, BodyRecord* body);
    void Detach(ColliderRecord& record);
    void AddStandalone(ColliderRecord& record);
    void RemoveStandalone(ColliderRecord& record);
    void ReplaceShape(ColliderRecord& record, const ShapeGeometry& geometry);
    void SyncCollider(ColliderRecord& record, bool& layersChanged);
    void SyncFresh();
    void RebuildShape(BodyRecord& body);
    static void ClearShape(BodyRecord& body);
    void AddBody(BodyRecord& body);
    void RemoveBody(BodyRecord& body);
    void ApplySettings(BodyRecord& body, bool force);
    void UpdateMass(BodyRecord& body);
    void UpdateContinuous(BodyRecord& body);
    void PlaceBody(BodyRecord& body);
    void WriteBack();
    void RefreshFilters();
    void FilterOf(const ColliderRecord& record, int& group, int& mask) const;
    void FilterOf(const BodyRecord& body, int& group, int& mask) const;

    ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
    void TestTriggerPair(const btCollisionObject& first, const btCollisionObject& second);
    void AddTriggerContact(ColliderRecord& first, ColliderRecord& second);
    // Marks a pair in touch at this step; true when it is new (and went into `contacts`).
    bool Touch(ColliderRecord& low, ColliderRecord& high, PairKind kind, float distance);
    bool Meets(const ColliderRecord& first, const ColliderRecord& second, PairKind kind) const;
    void GatherContacts();
    void MergeContacts();
    void Deliver();
    void DeliverExit(const Overlap& overlap, Audience audience);
    void DeliverEnter(const PairKey& key);
    void DeliverCollision(const CollisionStart& contact);
    void EndOverlapsOf(std::uint32_t serial);
    Overlap* FindOverlap(const PairKey& key);
    void RebuildOverlapIndex();

    // Bullet, in construction order (destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<Dispatcher> dispatcher;
    PairFilter pairFilter{*this};
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerRows;
    Event<> onStep;

    std::vector<ColliderRecord*> colliders; // taking part, in order of taking part
    std::vector<BodyRecord*> bodies;        // taking part, in order of taking part
    // Colliders enabled since the last sync: queries read their fields afresh, so that a collider
    // sized right after AddComponent is found as sized.
    std::vector<ColliderRecord*> fresh;
    std::uint32_t nextSerial = 1;

    std::vector<Overlap> overlaps;   // sorted by key
    std::vector<Overlap> departures; // trigger overlaps ended by a departure, told at the next step
    // Scratch lists of one step, kept for their capacity so that a steady step allocates nothing.
    // Where each pair sits in `overlaps`, for the thousands of look-ups of a step (open addressing,
    // a power of two in size, key 0 marks an empty slot). Rebuilt whenever `overlaps` changes.
    struct IndexSlot
    {
        std::uint64_t key = 0;
        std::uint32_t position = 0;
    };
    std::vector<IndexSlot> overlapIndex;
    bool overlapIndexStale = true;
    std::uint32_t stepStamp = 0;
    std::vector<Contact> contacts; // the pairs new at this step
    std::vector<ContactDetail> contactDetails;
    std::vector<Overlap> exits;
    std::vector<PairKey> enters;
    std::vector<CollisionStart> collisionEnters;
};

} // namespace engine::detail
