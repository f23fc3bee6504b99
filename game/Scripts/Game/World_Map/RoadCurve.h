#pragma once
// RoadCurve: the winding road a world map's spots sit on, authored as control points on the map's
// ground (x across, z away from the viewer, world units of the map) and passed through by a smooth
// Catmull-Rom curve. Points are looked up by fraction of the curve's length, so spots a fixed fraction
// apart stand equally far apart along the road whatever the spacing of the control points.

#include "engine/core/Math.h"

#include <vector>

namespace game
{

class RoadCurve
{
public:
    RoadCurve() = default;
    explicit RoadCurve(std::vector<engine::Vector3> controlPoints);

    // A curve needs two control points; with fewer it is missing and every lookup gives the origin.
    bool IsValid() const { return samples.size() >= 2; }
    const std::vector<engine::Vector3>& ControlPoints() const { return points; }
    // World units along the curve.
    float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }

    // The point at `fraction` (clamped to 0..1) of the length from the first control point.
    engine::Vector3 PointAtFraction(float fraction) const;
    // The unit direction of travel there; +z on a missing curve.
    engine::Vector3 DirectionAtFraction(float fraction) const;

private:
    // The sample segment holding `distance` and how far along it (0..1).
    void Locate(float distance, std::size_t& segment, float& along) const;

    std::vector<engine::Vector3> points;
    // The curve as a fine polyline, with the length up to each sample.
    std::vector<engine::Vector3> samples;
    std::vector<float> lengths;
};

} // namespace game
