/*
 * Builds the static scenery of a world map from its settings: ground with patches, road with kerbs
 * and dashes, and props on both sides. The random-looking choices come from hashes seeded by the
 * map's name, so the same settings give the same picture each time. BuildVisual goes from ground
 * to road to props and stops early when the road or the decorations are missing. Ground, road and
 * markings lie at slightly different heights, since surfaces at equal height would flicker.
 */
#include "Scripts/Game/World_Map/MapScenery.h"

#include "Scripts/Game/Visuals/LocationVisualSettings.h"
#include "Scripts/Game/Visuals/TileScenery.h"
#include "Scripts/Game/World_Map/WorldMapSettings.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;

float Unit(std::uint32_t hash)
{
    // Keeps the low 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
    // least 0 and stays below 1. For example, 0x800000 gives 0.5.
    return static_cast<float>(hash & 0xffffffu) / static_cast<float>(0x1000000u);
}

// A flat strip along the curve between two offsets from its middle, at height y.
void Strip(MeshBuilder& b, const RoadCurve& road, float from, float to, float y, Color color, int steps,
           float fractionStart = 0.0f, float fractionEnd = 1.0f)
{
    for (int i = 0; i < steps; ++i)
    {
        const float t0 =
            fractionStart + (fractionEnd - fractionStart) * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = fractionStart + (fractionEnd - fractionStart) * static_cast<float>(i + 1) /
                                             static_cast<float>(steps);
        auto side = [&](float t)
        {
            const Vector3 direction = road.DirectionAtFraction(t);
            // The direction turned a quarter within the ground plane: heading (0, 0, 1) gives (1,
            // 0, 0). Negative offsets thus lie on the opposite side of the road.
            return Vector3{direction.z, 0.0f, -direction.x};
        };
        const Vector3 p0 = road.PointAtFraction(t0) + Vector3{0.0f, y, 0.0f};
        const Vector3 p1 = road.PointAtFraction(t1) + Vector3{0.0f, y, 0.0f};
        const Vector3 s0 = side(t0);
        const Vector3 s1 = side(t1);
        // Each piece ends at the fraction where the next one starts, with the same side vector, so
        // the strip has no gaps in bends.
        const Vector3 corners[4] = {p0 + s0 * from, p0 + s0 * to, p1 + s1 * to, p1 + s1 * from};
        b.Polygon(corners, 4, color, (corners[0] + corners[2]) * 0.5f - Vector3{0.0f, 1.0f, 0.0f});
    }
}

void Ground(MeshBuilder& b, const LocationVisualSettings& c, const WorldMapSettings& s, std::uint32_t seed)
{
    b.Plane(s.groundSize.x, s.groundSize.y, c.verge, MeshPlacement{{0.0f, -0.02f, 0.0f}});
    // Patches of the darker verge colour break the plain ground up.
    for (int i = 0; i < 10; ++i)
    {
        // Subtracting 0.5 centres the spread on the map: a draw of 0.75 on a ground 40 wide gives
        // x = 10.
        const float x =
            (Unit(TileScenery::Hash({static_cast<float>(i), 0.0f, 0.0f}, seed)) - 0.5f) * s.groundSize.x;
        const float z =
            (Unit(TileScenery::Hash({0.0f, 0.0f, static_cast<float>(i)}, seed + 1)) - 0.5f) * s.groundSize.y;
        const float radius = 1.5f + Unit(TileScenery::Hash({static_cast<float>(i), 1.0f, 0.0f}, seed)) * 2.5f;
        b.Prism(7, radius, radius, 0.01f, c.vergeDark, MeshPlacement{{x, -0.015f, z}});
    }
}

void RoadRibbon(MeshBuilder& b, const LocationVisualSettings& c, const WorldMapSettings& s,
                const RoadCurve& road)
{
    const float half = s.roadWidth * 0.5f;
    // Two pieces per unit of length, but at least 16, so a short road still bends smoothly: length
    // 30 gives 60 pieces, length 5 gives 16.
    const int steps = std::max(16, static_cast<int>(road.Length() * 2.0f));
    Strip(b, road, -half - 0.16f, -half, 0.02f, c.kerb, steps);
    Strip(b, road, half, half + 0.16f, 0.02f, c.kerb, steps);
    Strip(b, road, -half, half, 0.01f, c.road, steps);
    // The dashed middle line: every other short piece.
    const int dashes = std::max(4, static_cast<int>(road.Length() / 0.9f));
    for (int i = 0; i < dashes; i += 2)
    {
        const float from = static_cast<float>(i) / static_cast<float>(dashes);
        const float to = static_cast<float>(i + 1) / static_cast<float>(dashes);
        Strip(b, road, -0.05f, 0.05f, 0.015f, c.marking, 2, from, to);
    }
}

// Close to the road anywhere along it (the curve winds, so a thing beside one bend may sit on another).
bool NearRoad(const RoadCurve& road, Vector3 point, float distance)
{
    constexpr int Probes = 96;
    // Tests 97 points, both ends included, and compares them without height. Probes sit 1/96 of
    // the road apart, so on a very long road the test gets coarser.
    for (int i = 0; i <= Probes; ++i)
    {
        const Vector3 onRoad = road.PointAtFraction(static_cast<float>(i) / static_cast<float>(Probes));
        if (Vector3::Distance({onRoad.x, 0.0f, onRoad.z}, {point.x, 0.0f, point.z}) < distance)
        {
            return true;
        }
    }
    return false;
}

} // namespace

void MapScenery::BuildVisual()
{
    if (!settings)
    {
        return;
    }
    const WorldMapSettings& s = *settings;
    const RoadCurve road(s.road);
    const LocationVisualSettings& colors = LocationVisualSettings::ForLocation(s.visuals);
    engine::Transform& root = GetTransform();
    const std::string prefix = "World Map " + s.name + " ";
    std::uint32_t seed = 0;
    for (const char letter : s.name)
    {
        // Unsigned arithmetic wraps harmlessly on long names, and the cast makes a letter count
        // the same whether or not char is signed.
        seed = seed * 31u + static_cast<unsigned char>(letter);
    }

    AddMeshPart(root, "Map Ground",
                MeshBuilder::Shared(prefix + "Ground", [&](MeshBuilder& b) { Ground(b, colors, s, seed); }));
    if (!road.IsValid())
    {
        return;
    }
    AddMeshPart(
        root, "Map Road",
        MeshBuilder::Shared(prefix + "Road", [&](MeshBuilder& b) { RoadRibbon(b, colors, s, road); }));

    // Besides having nothing to place, an empty list would make the modulo below divide by zero.
    if (colors.decorations.empty())
    {
        return;
    }
    // Raised before each draw, so draws for the same slot differ. A placed prop uses five, a
    // skipped one three; adding, removing or reordering draws therefore rearranges the props that
    // follow.
    std::uint32_t salt = seed;
    const float half = s.roadWidth * 0.5f;
    for (float side : {-1.0f, 1.0f})
    {
        for (int i = 0; i < s.propsPerSide; ++i)
        {
            const Vector3 where{side, 0.0f, static_cast<float>(i)};
            const std::string& kind =
                colors.decorations[TileScenery::Hash(where, ++salt) % colors.decorations.size()];
            // Each prop stays in the middle part of its own slot: with 10 per side, number 3 lands
            // between 0.32 and 0.38. Neighbours on a side cannot land on the same fraction.
            const float fraction =
                (static_cast<float>(i) + 0.2f + Unit(TileScenery::Hash(where, ++salt)) * 0.6f) /
                static_cast<float>(s.propsPerSide);
            const Vector3 direction = road.DirectionAtFraction(fraction);
            const Vector3 across{direction.z, 0.0f, -direction.x};
            // Measured from the middle of the road: half width 1.5, propDistance from 1 to 4 and a
            // draw of 0.5 give 1.5 + 1 + 1.5 = 4.
            const float distance =
                half + s.propDistance.x +
                Unit(TileScenery::Hash(where, ++salt)) * (s.propDistance.y - s.propDistance.x);
            const Vector3 position = road.PointAtFraction(fraction) + across * (side * distance);
            // The limit is a little under the smallest placing distance, 2.3 against 2.5 for those
            // numbers, so a straight stretch does not reject its own props. A rejected prop is not
            // tried elsewhere, so a side may hold fewer than propsPerSide.
            if (NearRoad(road, position, half + s.propDistance.x * 0.8f))
            {
                continue;
            }
            const float yaw = Unit(TileScenery::Hash(where, ++salt)) * 360.0f;
            // Smaller than beside the battle's road: the map is seen from far above.
            const float scale = 0.45f + Unit(TileScenery::Hash(where, ++salt)) * 0.2f;
            // The mesh key holds just the visuals and the kind, the two things its shape depends
            // on. Position, turn and scale belong to the part, so props of one kind can differ
            // while using the same key.
            engine::GameObject* part =
                AddMeshPart(root, "Map Prop",
                            MeshBuilder::Shared("Scenery " + s.visuals + " " + kind, [&](MeshBuilder& b)
                                                { TileScenery::BuildDecoration(b, colors, kind); }),
                            position);
            part->transform.localRotation = Quaternion::Euler(0.0f, yaw, 0.0f);
            part->transform.localScale = Vector3::One() * scale;
        }
    }
}

} // namespace game
