#pragma once
// Private to engine/physics: a collider's shape in world units and its exact queries.
//
// Ray casts, sphere overlaps, trigger overlaps and closest points are answered with these formulas
// instead of Bullet's iterative convex algorithms: the three shapes have closed forms, the answers are
// exact (no collision margins, no tolerance of an iteration) and cheap, and a ray that starts inside
// a collider is easy to leave out.

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine::detail
{

struct ShapeGeometry
{
    Collider::Shape shape = Collider::Shape::Sphere;
    Vector3 center;                               // world
    Quaternion rotation = Quaternion::Identity(); // world
    Vector3 halfExtents;                          // box: half edge lengths (world units)
    float radius = 0.0f;                          // sphere and capsule (world units)
    float halfHeight = 0.0f;                      // capsule: half the distance between its cap centres
    int axis = 1;                                 // capsule: 0, 1, 2 for the local x, y, z axis
    Vector3 coreOffset;                           // capsule: centre to one cap centre (world)

    // Same shape and dimensions (so the same Bullet shape serves); the pose may differ.
    bool SameDimensions(const ShapeGeometry& other) const
    {
        return shape == other.shape && halfExtents == other.halfExtents && radius == other.radius &&
               halfHeight == other.halfHeight && axis == other.axis;
    }
    bool SamePose(const ShapeGeometry& other) const
    {
        return center == other.center && rotation == other.rotation;
    }
    // Moves the shape to a new pose (dimensions unchanged).
    void Place(Vector3 position, Quaternion orientation);
};

// The collider's shape where its transform and fields put it now.
ShapeGeometry WorldGeometry(const Collider& collider);

// The nearest point of the solid shape to `point`; `point` itself when inside.
Vector3 ClosestPointOn(const ShapeGeometry& geometry, Vector3 point);

// Whether two solid shapes touch or interpenetrate. Triggers only need this answer, not Bullet's
// penetration depth, which costs an EPA expansion per pair per step for a zombie deep in a volume.
bool ShapesOverlap(const ShapeGeometry& first, const ShapeGeometry& second);

// Where a ray from `origin` along the unit vector `direction` first enters the shape within
// `maxDistance`; false when it misses or starts inside.
bool IntersectRay(const ShapeGeometry& geometry, Vector3 origin, Vector3 direction, float maxDistance,
                  float& distance, Vector3& normal);

} // namespace engine::detail
