/*
 * Turns control points into a fine polyline once, in the constructor, and answers lookups by
 * length from it. samples and lengths grow together, so an index means the same place in both. The
 * two public lookups clamp their fraction, scale it by Length() and let Locate find the segment,
 * then blend its ends or take its direction.
 */
#include "Scripts/Game/World_Map/RoadCurve.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
// Samples per span between two control points: far finer than a spot or a road segment.
constexpr int SamplesPerSpan = 24;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, so neighbouring spans meet at
// their shared control point.
engine::Vector3 CatmullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                           float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p3 - p0 + p1 * 3.0f - p2 * 3.0f) * t3) *
           0.5f;
}
} // namespace

RoadCurve::RoadCurve(std::vector<engine::Vector3> controlPoints) : points(std::move(controlPoints))
{
    // Leaves samples empty, so IsValid() is false and the lookups return before Locate, which
    // needs at least two lengths.
    if (points.size() < 2)
    {
        return;
    }
    const std::size_t count = points.size();
    auto at = [&](std::ptrdiff_t index)
    {
        // The ends are mirrored, so the curve leaves the first point and meets the last one straight.
        if (index < 0)
        {
            return points[0] * 2.0f - points[1];
        }
        if (index >= static_cast<std::ptrdiff_t>(count))
        {
            return points[count - 1] * 2.0f - points[count - 2];
        }
        return points[static_cast<std::size_t>(index)];
    };
    samples.push_back(points.front());
    lengths.push_back(0.0f);
    for (std::size_t span = 0; span + 1 < count; ++span)
    {
        const auto i = static_cast<std::ptrdiff_t>(span);
        // Starts at 1 because t = 0 is the sample already stored last; three control points give 1
        // + 2 * 24 = 49 samples.
        for (int s = 1; s <= SamplesPerSpan; ++s)
        {
            const float t = static_cast<float>(s) / static_cast<float>(SamplesPerSpan);
            const engine::Vector3 point = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
            lengths.push_back(lengths.back() + engine::Vector3::Distance(samples.back(), point));
            samples.push_back(point);
        }
    }
}

void RoadCurve::Locate(float distance, std::size_t& segment, float& along) const
{
    const auto upper = std::upper_bound(lengths.begin(), lengths.end(), distance);
    // The segment starts one before the first length beyond distance. Lengths 0, 2, 5 with
    // distance 5 give 3 - 1 = 2, clamped to 1, the last segment.
    segment = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
        upper - lengths.begin() - 1, 0, static_cast<std::ptrdiff_t>(lengths.size()) - 2));
    const float span = lengths[segment + 1] - lengths[segment];
    // Coinciding control points can make a segment of no length, which must not be divided by.
    along = span > 0.0f ? std::clamp((distance - lengths[segment]) / span, 0.0f, 1.0f) : 0.0f;
}

engine::Vector3 RoadCurve::PointAtFraction(float fraction) const
{
    if (!IsValid())
    {
        return engine::Vector3::Zero();
    }
    std::size_t segment = 0;
    float along = 0.0f;
    Locate(std::clamp(fraction, 0.0f, 1.0f) * Length(), segment, along);
    return engine::Vector3::Lerp(samples[segment], samples[segment + 1], along);
}

engine::Vector3 RoadCurve::DirectionAtFraction(float fraction) const
{
    if (!IsValid())
    {
        return {0.0f, 0.0f, 1.0f};
    }
    std::size_t segment = 0;
    float along = 0.0f;
    Locate(std::clamp(fraction, 0.0f, 1.0f) * Length(), segment, along);
    const engine::Vector3 step = samples[segment + 1] - samples[segment];
    const float length = step.Magnitude();
    return length > 0.0f ? step / length : engine::Vector3{0.0f, 0.0f, 1.0f};
}

} // namespace game
