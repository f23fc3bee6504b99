/*
 * Builds a collider's box, sphere or capsule in world units and answers closest point, ray and
 * overlap queries on it in closed form. WorldGeometry() fills a ShapeGeometry from the collider,
 * Place() moves it to another pose, and the queries only read it. Boxes are handled by rotating
 * the other operand into the box's own frame, or by separating axes when both are boxes. Spheres
 * and capsules are treated as a point or segment with a radius around it, so their tests reduce to
 * distances from that core. Touching counts as overlap, and rays must have a unit direction.
 */
#include "engine/physics/ShapeGeometry.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail
{

namespace
{

Vector3 Absolute(Vector3 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float Component(Vector3 v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// A vector given by its components on the three axes, in any order.
Vector3 Compose(int axisA, float valueA, int axisB, float valueB, int axisC, float valueC)
{
    // The three axes must be 0, 1 and 2 in some order; a repeated one would overwrite a value and
    // leave another component at zero.
    float values[3] = {};
    values[axisA] = valueA;
    values[axisB] = valueB;
    values[axisC] = valueC;
    return {values[0], values[1], values[2]};
}

Vector3 UnitAxis(int axis)
{
    return axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
}

void CapsuleEnds(const ShapeGeometry& geometry, Vector3& start, Vector3& end)
{
    start = geometry.center - geometry.coreOffset;
    end = geometry.center + geometry.coreOffset;
}

Vector3 ClosestOnSegment(Vector3 start, Vector3 end, Vector3 point)
{
    Vector3 segment = end - start;
    float lengthSquared = segment.SqrMagnitude();
    // Both ends coincide for a capsule with no straight part, and the division below would then be
    // by zero.
    if (lengthSquared <= 0.0f)
    {
        return start;
    }
    float t = Mathf::Clamp01(Vector3::Dot(point - start, segment) / lengthSquared);
    return start + segment * t;
}

// First entry of a ray into a sphere whose centre is `offset` away from the ray's origin
// (origin - centre); false when it misses or starts inside.
bool EnterSphere(Vector3 offset, Vector3 direction, float radius, float& distance)
{
    // With a unit direction the hit solves t*t + 2*b*t + c = 0, where c is positive only outside
    // the sphere. For an offset of (0, 0, -5), direction (0, 0, 1) and radius 1, c is 24, b is -5
    // and the discriminant is 1, so the distance is 5 - 1 = 4.
    float c = offset.SqrMagnitude() - radius * radius;
    if (c <= 0.0f)
    {
        return false;
    }
    float b = Vector3::Dot(offset, direction);
    // The origin is outside, so a ray that is not heading towards the centre cannot enter.
    if (b >= 0.0f)
    {
        return false;
    }
    float discriminant = b * b - c;
    if (discriminant < 0.0f)
    {
        return false;
    }
    // The smaller root is the entry point; the larger one would be where the ray leaves.
    distance = -b - std::sqrt(discriminant);
    return true;
}

bool RayBox(const ShapeGeometry& geometry, Vector3 origin, Vector3 direction, float maxDistance,
            float& distance, Vector3& normal)
{
    // In the box's frame its faces are axis-aligned and each axis is a slab from -h to h. Rotation
    // keeps lengths, so distances found along the local ray are also world distances.
    Quaternion inverse = geometry.rotation.Inverse();
    Vector3 localOrigin = inverse * (origin - geometry.center);
    Vector3 localDirection = inverse * direction;
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int entryAxis = -1;
    float entrySign = 0.0f;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        float o = Component(localOrigin, axis);
        float d = Component(localDirection, axis);
        float h = Component(geometry.halfExtents, axis);
        if (o < -h || o > h)
        {
            inside = false;
        }
        // A ray parallel to this slab never crosses its planes: it either misses the box or gets
        // no limit from this axis. Skipping it also avoids dividing by almost zero.
        if (std::fabs(d) < 1e-12f)
        {
            if (o < -h || o > h)
            {
                return false;
            }
            continue;
        }
        // With o = -5, d = 1 and h = 1 the slab spans 4 to 6 and the normal sign is -1. With o = 5
        // and d = -1 the two come out as 6 and 4, so they are swapped and the sign becomes +1.
        float near = (-h - o) / d;
        float far = (h - o) / d;
        float sign = -1.0f; // entering through the -h face when travelling towards +
        if (near > far)
        {
            std::swap(near, far);
            sign = 1.0f;
        }
        // The ray is in the box only once it is inside all slabs, so the latest entry counts and
        // its axis gives the normal. On an exact tie, at an edge or corner, the lower axis keeps
        // it.
        if (near > entry)
        {
            entry = near;
            entryAxis = axis;
            entrySign = sign;
        }
        exit = std::min(exit, far);
        if (entry > exit)
        {
            return false;
        }
    }
    // An origin on a face also counts as inside, and a negative entry means the box lies behind
    // the ray.
    if (inside || entryAxis < 0 || entry < 0.0f || entry > maxDistance)
    {
        return false;
    }
    distance = entry;
    normal = geometry.rotation * (UnitAxis(entryAxis) * entrySign);
    return true;
}

bool RayCapsule(const ShapeGeometry& geometry, Vector3 origin, Vector3 direction, float maxDistance,
                float& distance, Vector3& normal)
{
    Vector3 start;
    Vector3 end;
    CapsuleEnds(geometry, start, end);
    float radius = geometry.radius;
    // Starting inside or on the surface is no hit. This also guarantees that the origin is outside
    // both cap spheres tested below.
    if ((ClosestOnSegment(start, end, origin) - origin).SqrMagnitude() <= radius * radius)
    {
        return false;
    }
    float best = std::numeric_limits<float>::infinity();
    // The side: the infinite cylinder around the segment, kept where it lies between the caps.
    Vector3 axis = end - start;
    float axisLengthSquared = axis.SqrMagnitude();
    if (axisLengthSquared > 0.0f)
    {
        Vector3 fromStart = origin - start;
        float axisDotDirection = Vector3::Dot(axis, direction);
        float axisDotOrigin = Vector3::Dot(axis, fromStart);
        // The cylinder equation is multiplied through by the squared axis length, which avoids
        // normalising the axis. For a segment from (0, -1, 0) to (0, 1, 0), radius 1, and a ray
        // from (-5, 0, 0) along +x: a = 4, b = -20, c = 96, the discriminant is 16 and t = (20 -
        // 4) / 4 = 4.
        float a = axisLengthSquared - axisDotDirection * axisDotDirection;
        float b = axisLengthSquared * Vector3::Dot(fromStart, direction) - axisDotOrigin * axisDotDirection;
        float c = axisLengthSquared * fromStart.SqrMagnitude() - axisDotOrigin * axisDotOrigin -
                  radius * radius * axisLengthSquared;
        float discriminant = b * b - a * c;
        // a is 0 for a ray along the axis: only the caps can be met then.
        if (a > 1e-12f * axisLengthSquared && discriminant >= 0.0f)
        {
            float t = (-b - std::sqrt(discriminant)) / a;
            // Position along the axis, scaled so that 0 is the start and axisLengthSquared the
            // end; outside that range the cylinder hit lies past the segment and only a cap can
            // count.
            float along = axisDotOrigin + t * axisDotDirection;
            if (t >= 0.0f && along >= 0.0f && along <= axisLengthSquared)
            {
                best = t;
            }
        }
    }
    float t = 0.0f;
    // Whole spheres can stand in for the half caps: their inner halves lie within the capsule, so
    // a ray reaching one has already met the side or the other cap, and the minimum keeps that
    // earlier hit.
    if (EnterSphere(origin - start, direction, radius, t))
    {
        best = std::min(best, t);
    }
    if (EnterSphere(origin - end, direction, radius, t))
    {
        best = std::min(best, t);
    }
    if (!(best <= maxDistance))
    {
        return false;
    }
    distance = best;
    Vector3 point = origin + direction * best;
    // The nearest core point is straight beneath the hit, which gives the right direction on both
    // the side and the caps.
    normal = (point - ClosestOnSegment(start, end, point)).Normalized();
    return true;
}

// Squared distance between the segments p1-q1 and p2-q2 (either may be a point): the classic
// clamped solution of the two closest parameters.
float SegmentsDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2)
{
    constexpr float Epsilon = 1e-12f;
    Vector3 d1 = q1 - p1;
    Vector3 d2 = q2 - p2;
    Vector3 r = p1 - p2;
    float a = d1.SqrMagnitude();
    float e = d2.SqrMagnitude();
    float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= Epsilon && e <= Epsilon)
    {
        return r.SqrMagnitude();
    }
    if (a <= Epsilon)
    {
        // The first segment is a point, so s stays 0 and only the parameter on the second is
        // solved.
        t = Mathf::Clamp01(f / e);
    }
    else
    {
        float c = Vector3::Dot(d1, r);
        if (e <= Epsilon)
        {
            s = Mathf::Clamp01(-c / a);
        }
        else
        {
            float b = Vector3::Dot(d1, d2);
            float denominator = a * e - b * b;
            // The denominator vanishes for parallel segments, where many pairs are equally close.
            // Starting from s = 0 is then enough, because t is solved from it and s is corrected
            // if t has to be clamped.
            s = denominator > Epsilon ? Mathf::Clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t to an end makes the earlier s stale, so the point on the first segment
            // nearest that end is solved again.
            if (t < 0.0f)
            {
                t = 0.0f;
                s = Mathf::Clamp01(-c / a);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

// Takes the point in the box's frame. An axis within its extent adds nothing, so points inside
// give 0; a local (3, 0, 0) against half extents of 1 gives 4.
float PointBoxDistanceSquared(Vector3 local, Vector3 h)
{
    float dx = std::max(std::fabs(local.x) - h.x, 0.0f);
    float dy = std::max(std::fabs(local.y) - h.y, 0.0f);
    float dz = std::max(std::fabs(local.z) - h.z, 0.0f);
    return dx * dx + dy * dy + dz * dz;
}

// Squared distance from a segment to a box, exact up to `reachSquared` (beyond it, some value past
// it). Apart, the nearest points pair an end of the segment with the box, or the segment with one of
// the box's twelve edges; so those are all that need measuring.
float SegmentBoxDistanceSquared(Vector3 start, Vector3 end, const ShapeGeometry& box, float reachSquared)
{
    Quaternion inverse = box.rotation.Inverse();
    Vector3 a = inverse * (start - box.center);
    Vector3 b = inverse * (end - box.center);
    const Vector3& h = box.halfExtents;
    // The gap between the segment's own bounds and the box is a lower bound of the distance: beyond
    // the reach it answers at once (a capsule off to one side of a volume, the common case).
    float gapSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float low = std::min(Component(a, axis), Component(b, axis));
        float high = std::max(Component(a, axis), Component(b, axis));
        // At most one of the two differences is positive, and both are negative or zero where the
        // ranges meet. A segment spanning 3 to 5 against an extent of 1 leaves a gap of 2.
        float gap = std::max({low - Component(h, axis), -Component(h, axis) - high, 0.0f});
        gapSquared += gap * gap;
    }
    if (gapSquared > reachSquared)
    {
        return gapSquared;
    }
    // Does the segment pass through the box? (slabs, with the segment as t in [0, 1])
    float entry = 0.0f;
    // Starting from 0 and 1 limits the slab test to the segment itself; crossings of its extended
    // line do not count.
    float exit = 1.0f;
    bool crosses = true;
    for (int axis = 0; axis < 3 && crosses; ++axis)
    {
        float origin = Component(a, axis);
        float delta = Component(b, axis) - origin;
        float extent = Component(h, axis);
        if (std::fabs(delta) < 1e-12f)
        {
            crosses = origin >= -extent && origin <= extent;
            continue;
        }
        float near = (-extent - origin) / delta;
        float far = (extent - origin) / delta;
        if (near > far)
        {
            std::swap(near, far);
        }
        entry = std::max(entry, near);
        exit = std::min(exit, far);
        crosses = entry <= exit;
    }
    // This must be settled before the edge tests: a segment passing through two faces can be well
    // away from every edge and both ends, and they would report a positive distance.
    if (crosses)
    {
        return 0.0f;
    }
    float best = std::min(PointBoxDistanceSquared(a, h), PointBoxDistanceSquared(b, h));
    for (int axis = 0; axis < 3; ++axis)
    {
        int u = (axis + 1) % 3;
        int v = (axis + 2) % 3;
        // The four sign pairs pick the four edges parallel to this axis, which makes twelve over
        // the three axes.
        for (float su : {-1.0f, 1.0f})
        {
            for (float sv : {-1.0f, 1.0f})
            {
                Vector3 edgeStart =
                    Compose(axis, -Component(h, axis), u, su * Component(h, u), v, sv * Component(h, v));
                Vector3 edgeEnd =
                    Compose(axis, Component(h, axis), u, su * Component(h, u), v, sv * Component(h, v));
                best = std::min(best, SegmentsDistanceSquared(a, b, edgeStart, edgeEnd));
            }
        }
    }
    return best;
}

// Separating axes: the three face normals of each box and the nine cross products of their edges.
bool BoxesOverlap(const ShapeGeometry& first, const ShapeGeometry& second)
{
    Vector3 axesA[3] = {first.rotation * Vector3::Right(), first.rotation * Vector3::Up(),
                        first.rotation * Vector3::Forward()};
    Vector3 axesB[3] = {second.rotation * Vector3::Right(), second.rotation * Vector3::Up(),
                        second.rotation * Vector3::Forward()};
    Vector3 between = second.center - first.center;
    // The axis need not be a unit vector, since the centre distance and both reaches scale with
    // its length alike.
    auto separates = [&](Vector3 axis)
    {
        if (axis.SqrMagnitude() < 1e-10f)
        {
            return false; // parallel edges: the face axes already decide
        }
        float reachA = 0.0f;
        float reachB = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            // Summing the absolute projections of the half edges gives half the box's shadow on
            // the axis.
            reachA += Component(first.halfExtents, i) * std::fabs(Vector3::Dot(axesA[i], axis));
            reachB += Component(second.halfExtents, i) * std::fabs(Vector3::Dot(axesB[i], axis));
        }
        // The strict comparison makes touching boxes overlap: with half extents of 0.5 and centres
        // 1 apart along x, 1 > 0.5 + 0.5 is false.
        return std::fabs(Vector3::Dot(between, axis)) > reachA + reachB;
    };
    // The six face axes go first, as they are cheaper than the nine cross products and one
    // separating axis is enough to stop.
    for (int i = 0; i < 3; ++i)
    {
        if (separates(axesA[i]) || separates(axesB[i]))
        {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (separates(Vector3::Cross(axesA[i], axesB[j])))
            {
                return false;
            }
        }
    }
    return true;
}

// A sphere is a capsule whose core segment is a point.
void Core(const ShapeGeometry& geometry, Vector3& start, Vector3& end)
{
    if (geometry.shape == Collider::Shape::Capsule)
    {
        CapsuleEnds(geometry, start, end);
        return;
    }
    start = end = geometry.center;
}

} // namespace

bool ShapesOverlap(const ShapeGeometry& first, const ShapeGeometry& second)
{
    // Most pairs the broad phase hands over are far apart: their bounding spheres settle it.
    auto boundingRadius = [](const ShapeGeometry& geometry)
    {
        // Half the diagonal for a box, so half extents (1, 2, 2) give 3. For the round shapes it
        // is the reach from the centre to the far end of a cap, with halfHeight at 0 for a sphere.
        return geometry.shape == Collider::Shape::Box ? geometry.halfExtents.Magnitude()
                                                      : geometry.radius + geometry.halfHeight;
    };
    float bounds = boundingRadius(first) + boundingRadius(second);
    if ((first.center - second.center).SqrMagnitude() > bounds * bounds)
    {
        return false;
    }
    bool firstBox = first.shape == Collider::Shape::Box;
    bool secondBox = second.shape == Collider::Shape::Box;
    if (firstBox && secondBox)
    {
        return BoxesOverlap(first, second);
    }
    Vector3 start;
    Vector3 end;
    if (firstBox || secondBox)
    {
        const ShapeGeometry& box = firstBox ? first : second;
        const ShapeGeometry& round = firstBox ? second : first;
        float radiusSquared = round.radius * round.radius;
        // A capsule without a straight part is handled as a sphere. A centre inside the box comes
        // back unchanged from ClosestPointOn(), giving distance 0 and so an overlap.
        if (round.shape == Collider::Shape::Sphere || round.halfHeight == 0.0f)
        {
            return (ClosestPointOn(box, round.center) - round.center).SqrMagnitude() <= radiusSquared;
        }
        Core(round, start, end);
        // Passing the squared radius as the reach permits the early exit; the inexact value
        // returned beyond it still fails this comparison.
        return SegmentBoxDistanceSquared(start, end, box, radiusSquared) <= radiusSquared;
    }
    // Two round shapes meet when their cores are no further apart than the sum of their radii, so
    // the cases below differ only in how that core distance is measured.
    float reach = first.radius + second.radius;
    bool firstSphere = first.shape == Collider::Shape::Sphere;
    bool secondSphere = second.shape == Collider::Shape::Sphere;
    if (firstSphere && secondSphere)
    {
        return (first.center - second.center).SqrMagnitude() <= reach * reach;
    }
    if (firstSphere || secondSphere)
    {
        const ShapeGeometry& sphere = firstSphere ? first : second;
        const ShapeGeometry& capsule = firstSphere ? second : first;
        CapsuleEnds(capsule, start, end);
        return (ClosestOnSegment(start, end, sphere.center) - sphere.center).SqrMagnitude() <= reach * reach;
    }
    Vector3 otherStart;
    Vector3 otherEnd;
    CapsuleEnds(first, start, end);
    CapsuleEnds(second, otherStart, otherEnd);
    return SegmentsDistanceSquared(start, end, otherStart, otherEnd) <= reach * reach;
}

void ShapeGeometry::Place(Vector3 position, Quaternion orientation)
{
    center = position;
    rotation = orientation;
    if (shape == Collider::Shape::Capsule)
    {
        // coreOffset is stored in world axes, so it must be rebuilt with each new rotation;
        // otherwise the cap centres would keep the old orientation.
        coreOffset = rotation * (UnitAxis(axis) * halfHeight);
    }
}

ShapeGeometry WorldGeometry(const Collider& collider)
{
    const Transform& transform = collider.GetTransform();
    // Mirrored objects have negative scale, which would otherwise produce negative extents and
    // radii.
    Vector3 scale = Absolute(transform.LossyScale());
    ShapeGeometry geometry;
    geometry.shape = collider.GetShape();
    geometry.center = transform.TransformPoint(collider.center);
    geometry.rotation = transform.Rotation();
    switch (geometry.shape)
    {
    case Collider::Shape::Box:
    {
        // The casts in this switch rely on GetShape() matching the collider's concrete class.
        const auto& box = static_cast<const BoxCollider&>(collider);
        geometry.halfExtents = Vector3::Scale(Absolute(box.size), scale) * 0.5f;
        break;
    }
    case Collider::Shape::Sphere:
    {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, 2, 3) becomes 1.5.
        geometry.radius = std::fabs(sphere.radius) * std::max({scale.x, scale.y, scale.z});
        break;
    }
    case Collider::Shape::Capsule:
    {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        int axis = static_cast<int>(capsule.direction);
        // The radius follows the larger scale of the two axes across the capsule; for direction 1
        // these are z and x.
        float crossScale = std::max(Component(scale, (axis + 1) % 3), Component(scale, (axis + 2) % 3));
        geometry.axis = axis;
        geometry.radius = std::fabs(capsule.radius) * crossScale;
        float height = std::fabs(capsule.height) * Component(scale, axis);
        // The height includes both caps, so height 2 with radius 0.5 leaves a halfHeight of 0.5. A
        // height below the diameter is clamped to 0, which leaves a sphere of that radius.
        geometry.halfHeight = std::max(0.0f, height * 0.5f - geometry.radius);
        geometry.coreOffset = geometry.rotation * (UnitAxis(axis) * geometry.halfHeight);
        break;
    }
    }
    return geometry;
}

Vector3 ClosestPointOn(const ShapeGeometry& geometry, Vector3 point)
{
    switch (geometry.shape)
    {
    case Collider::Shape::Box:
    {
        Vector3 local = geometry.rotation.Inverse() * (point - geometry.center);
        const Vector3& h = geometry.halfExtents;
        // Returning the caller's own point, not one rotated there and back, keeps it free of
        // rounding, so an inside test can compare for a distance of zero.
        if (std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z)
        {
            return point;
        }
        Vector3 clamped{Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y),
                        Mathf::Clamp(local.z, -h.z, h.z)};
        return geometry.center + geometry.rotation * clamped;
    }
    case Collider::Shape::Sphere:
    {
        Vector3 offset = point - geometry.center;
        float distance = offset.Magnitude();
        if (distance <= geometry.radius)
        {
            return point;
        }
        // The distance exceeds the radius here, so it is above zero and the division is defined.
        return geometry.center + offset * (geometry.radius / distance);
    }
    case Collider::Shape::Capsule:
    {
        Vector3 start;
        Vector3 end;
        CapsuleEnds(geometry, start, end);
        // From its nearest core point onwards, the capsule is treated just like a sphere centred
        // there.
        Vector3 core = ClosestOnSegment(start, end, point);
        Vector3 offset = point - core;
        float distance = offset.Magnitude();
        if (distance <= geometry.radius)
        {
            return point;
        }
        return core + offset * (geometry.radius / distance);
    }
    }
    return point;
}

bool IntersectRay(const ShapeGeometry& geometry, Vector3 origin, Vector3 direction, float maxDistance,
                  float& distance, Vector3& normal)
{
    switch (geometry.shape)
    {
    case Collider::Shape::Box:
        return RayBox(geometry, origin, direction, maxDistance, distance, normal);
    case Collider::Shape::Sphere:
    {
        // A local result keeps the caller's distance and normal untouched when the sphere is
        // missed or lies beyond maxDistance.
        float t = 0.0f;
        if (!EnterSphere(origin - geometry.center, direction, geometry.radius, t) || t > maxDistance)
        {
            return false;
        }
        distance = t;
        normal = (origin + direction * t - geometry.center).Normalized();
        return true;
    }
    case Collider::Shape::Capsule:
        return RayCapsule(geometry, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

} // namespace engine::detail
