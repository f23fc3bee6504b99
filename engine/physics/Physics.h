#pragma once
// Physics: the physics world of the current game world, its queries and its settings.
//
// There is one physics world per engine::World, so per thread: it is made on first use (a collider
// or body enabled, a query, a setting) and dropped by World::Reset. It does not belong to a scene:
// objects that survive scene loads (the FX holder's rockets and bombs) keep their bodies while scenes
// come and go. Bodies live and die with their objects: a Collider or Rigidbody takes part while it is
// active and enabled.
//
// The fixed step. Once per fixed step (Time::FixedDeltaTime(), from the world's FixedStep phase):
//   1. OnStep() listeners run (steering that must happen before the simulation advances);
//   2. colliders and kinematic bodies take their poses from their transforms, and changed fields
//      (sizes, isTrigger, layers, mass, ...) take effect;
//   3. the simulation advances one step;
//   4. dynamic rigid bodies write their poses back to their transforms;
//   5. notifications are delivered: trigger exits, then trigger enters, then collision enters, each
//      group ordered by the pair of colliders (the order in which they began taking part, never by
//      address), so runs repeat exactly.
//
// Who hears a notification: the active and enabled behaviours on the collider's object and, when the
// collider moves with a Rigidbody on a parent, those on the Rigidbody's object too. Both sides of a
// pair hear it, each naming the other collider. OnTriggerEnter and OnTriggerExit come exactly once
// per overlap; OnCollisionEnter once each time two bodies come into contact.
//
// What meets what:
// - A trigger overlaps every collider it touches, triggers included, whether or not either side has
//   a Rigidbody (detectors on units see zombies that have no body; covers on tiles see the moving
//   "Playable Area"). Overlap means the shapes touch or interpenetrate, tested exactly on the three
//   shapes at the poses of the step (not on bounding boxes, and with no contact margin).
// - Solid colliders collide when at least one side is a dynamic (non-kinematic) Rigidbody. Contact
//   counts from the moment the simulation keeps a contact point for the pair (within 0.02 world units).
// - Colliders of the same object, or moving with the same Rigidbody, never meet.
// - The layer collision matrix must allow the pair of the objects' layers (all pairs by default).
//   Queries ignore the matrix: they take a layer mask. The matrix is also what keeps a step cheap:
//   every pair it allows whose bounds meet is tested at every step, so detectors that only need to
//   see zombies belong on a layer that meets only the zombies' layer.
//
// Departures: what leaving while inside a volume reports. A collider leaves when it is disabled, its
// object is deactivated, or it or its object is destroyed. Each trigger overlap it was in ends then:
// - Disabled or deactivated: OnTriggerExit comes at the next fixed step, before that step's enters,
//   to the active and enabled behaviours of both sides. A deactivated object's own behaviours are
//   inactive and hear nothing; so a detector drops a zombie the step after the pool takes it back.
//   A side whose collider has come back in the meantime is not told: its new overlaps start afresh
//   with OnTriggerEnter (a pooled bullet reused within the frame never hears about its last flight).
// - Destroyed: OnTriggerExit comes at once, during the destruction, while both colliders still exist
//   (a destroyed collider cannot be named later): to the other side's active and enabled behaviours,
//   and to the departing side's behaviours that have not been destroyed yet, even though the
//   destruction has already switched them off. So a cover on a removed tile still tells the cover
//   list that it left the playable area.
// - A scene unload tells the objects of the unloaded scene nothing (their services reset with the
//   next scene); objects that survive scene loads are told as above. World::Reset tells no one.
//
// Queries see colliders where the last fixed step (or SyncTransforms) put them, and dynamic bodies
// where that step left them; a collider enabled since the last step is read afresh by every query, so
// one sized right after AddComponent is found as sized. Queries and notifications run on the thread
// of their world.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <limits>

namespace engine
{

class Collider;
class GameObject;
class Rigidbody;

// A ray cast result. Transient: the pointers are valid for the current frame only.
struct RaycastHit
{
    Vector3 point;         // where the ray meets the collider's surface (world)
    Vector3 normal;        // unit surface normal there, pointing out of the collider
    float distance = 0.0f; // from the ray's origin (world units)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the Rigidbody the collider moves with; none for static ones
};

// A contact as one side sees it, passed to OnCollisionEnter. Transient: valid during the call only.
struct Collision
{
    Collider* collider = nullptr;     // the other side's collider
    Rigidbody* rigidbody = nullptr;   // the Rigidbody the other collider moves with, if any
    Collider* thisCollider = nullptr; // this side's collider
    Vector3 point;                    // the deepest contact, on the other collider's surface (world)
    Vector3 normal;                   // unit, pointing out of the other collider toward this side
    Vector3 relativeVelocity;         // other side's velocity minus this side's, world units per
                                      // second, as they were before the step that made the contact
    GameObject& OtherGameObject() const;
};

class Physics
{
public:
    // A mask with every layer (LayerMaskIds::All leaves out bit 31; both serve).
    static constexpr int AllLayers = -1;
    // Rays longer than this are cut to it (world units).
    static constexpr float MaxRayDistance = 100000.0f;

    // The nearest collider on the layers of `layerMask` that the ray from `origin` along `direction`
    // (any length but zero) meets within `maxDistance` world units. Colliders that contain the origin
    // are not hit. Triggers are skipped unless `hitTriggers`. Equal distances go to the collider that
    // began taking part first. Allocates nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        bool hitTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers,
                        bool hitTriggers = false)
    {
        return Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
    }

    // Writes the colliders on the layers of `layerMask` that touch or lie inside the sphere into
    // `results` (owned by the caller, room for `capacity`) and returns how many it wrote. Results
    // come in the order the colliders began taking part; when more touch than fit, the earliest ones
    // are kept. Triggers are skipped unless `hitTriggers`. Allocates nothing.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     int layerMask = AllLayers, bool hitTriggers = false);

    // The point of `collider` nearest to `point` (world); `point` itself when it lies inside. Uses the
    // collider's current transform and fields, whether or not it takes part.
    static Vector3 ClosestPoint(const Collider& collider, Vector3 point);

    // World acceleration of bodies that use gravity (world units per second squared).
    static Vector3 Gravity();
    static void SetGravity(Vector3 acceleration);

    // The 32x32 layer collision matrix (symmetric): whether objects on the two layers (0..31) meet.
    static void SetLayerCollision(int layerA, int layerB, bool collide);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true)
    {
        SetLayerCollision(layerA, layerB, !ignore);
    }
    static bool GetLayerCollision(int layerA, int layerB);

    // Raised once per fixed step, before the simulation advances (see the top of this header).
    static Event<>& OnStep();

    // Moves every collider and kinematic body to its transform now, so that queries later in the
    // frame see objects moved since the last fixed step.
    static void SyncTransforms();
};

} // namespace engine
