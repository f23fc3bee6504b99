/*
 * Turns a road tile into visible scenery. BuildVisual reads the tile's settings and the location's
 * colours, then hangs child objects on the tile in a fixed order: road surface, props, sandbags at
 * open cover spots, roadside pieces and, on a finish tile, the gates. The free functions below
 * only write shapes into a MeshBuilder, and Place turns a finished mesh into an object. Variety
 * comes from hashing the tile's position with a rising salt, so the same position and settings
 * give the same scenery, and the order of the draws is part of the result.
 */
#include "Scripts/Game/Visuals/TileScenery.h"

#include "Scripts/Game/Level_Generation/RoadTileSettings.h"
#include "Scripts/Game/Visuals/LocationVisualSettings.h"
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

// These colours are the same in every location; the others are taken from LocationVisualSettings
// or darkened from those.
constexpr Color Glass{0.18f, 0.24f, 0.30f, 1.0f};
constexpr Color Tyre{0.09f, 0.09f, 0.10f, 1.0f};
constexpr Color Soot{0.16f, 0.15f, 0.14f, 1.0f};
constexpr Color Red{0.85f, 0.15f, 0.12f, 1.0f};
constexpr Color Amber{0.95f, 0.65f, 0.15f, 1.0f};
constexpr Color Green{0.25f, 0.80f, 0.35f, 1.0f};

// Scales the three colour channels and keeps alpha. Nothing is clamped, so the factor should stay
// between 0 and 1.
Color Darker(Color color, float factor)
{
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Maps a hash to [0, 1) from its low 24 bits. A float holds 24 bits exactly, so the result cannot
// round up to 1: 0x800000 gives 0.5 and 0xffffff stays just below 1.
float Unit(std::uint32_t hash)
{
    return static_cast<float>(hash & 0xffffffu) / static_cast<float>(0x1000000u);
}

// The kerb along each edge of the road, as Road() lays it.
constexpr float KerbWidth = 0.3f;

// How far a mesh standing on the origin reaches out across the ground, whichever way it is turned.
float Reach(const engine::Mesh& mesh)
{
    // Squared distances are compared and one root is taken at the end. Height is ignored, and an
    // empty mesh gives 0. A vertex at x 3, z 4 gives a reach of 5.
    float reach = 0.0f;
    for (const engine::MeshVertex& vertex : mesh.vertices)
    {
        reach =
            std::max(reach, vertex.position.x * vertex.position.x + vertex.position.z * vertex.position.z);
    }
    return std::sqrt(reach);
}

// Writes a size in whole hundredths of a unit for use in mesh keys: {2.0, 1.4, 4.0} becomes
// "200x140x400". Sizes that round alike get the same key.
std::string SizeKey(Vector3 size)
{
    return std::to_string(std::lround(size.x * 100.0f)) + "x" + std::to_string(std::lround(size.y * 100.0f)) +
           "x" + std::to_string(std::lround(size.z * 100.0f));
}

// --- Models, each centred on its box (or standing on the origin for roadside things) ---------------

void Hedge(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    b.BevelledBox(size, std::min(0.15f, size.y * 0.3f), c.foliageDark);
    // About one bump per 0.6 of length, never fewer than two, spread evenly. A hedge 2.6 long gets
    // 4 bumps 0.65 apart, the first centred at x = -0.975.
    const int bumps = std::max(2, static_cast<int>(size.x / 0.6f));
    for (int i = 0; i < bumps; ++i)
    {
        const float x = -size.x * 0.5f + (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(bumps);
        b.Sphere(6, 4, std::min(size.z, size.y) * 0.55f, c.foliage,
                 MeshPlacement{{x, size.y * 0.35f, 0.0f}, Quaternion::Identity(), {1.2f, 0.8f, 1.0f}});
    }
}

void Tree(MeshBuilder& b, const LocationVisualSettings& c, float height, float bottom)
{
    // Prisms, cylinders and cones rise from their placement, while boxes are centred on it. The
    // trunk ends at 0.55 of the height, inside the main crown, which starts at 0.38, so no gap
    // shows at any height.
    b.Prism(6, 0.2f, 0.14f, height * 0.55f, c.trunk, MeshPlacement{{0.0f, bottom, 0.0f}});
    b.Sphere(7, 5, height * 0.3f, c.foliage, MeshPlacement{{0.0f, bottom + height * 0.68f, 0.0f}});
    b.Sphere(6, 4, height * 0.22f, c.foliageDark,
             MeshPlacement{{height * 0.16f, bottom + height * 0.86f, -0.1f}});
    b.Sphere(6, 4, height * 0.2f, c.foliageDark,
             MeshPlacement{{-height * 0.18f, bottom + height * 0.6f, 0.12f}});
}

void Pine(MeshBuilder& b, const LocationVisualSettings& c)
{
    b.Cylinder(5, 0.16f, 1.0f, c.trunk);
    // The cones span 0.8 to 2.8, 1.8 to 3.5 and 2.7 to 4.1. Each starts below the tip of the one
    // under it, and the trunk ends inside the lowest.
    b.Cone(7, 1.3f, 2.0f, c.foliageDark, MeshPlacement{{0.0f, 0.8f, 0.0f}});
    b.Cone(7, 1.0f, 1.7f, c.foliage, MeshPlacement{{0.0f, 1.8f, 0.0f}});
    b.Cone(7, 0.7f, 1.4f, c.foliageDark, MeshPlacement{{0.0f, 2.7f, 0.0f}});
}

void Bench(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    const float bottom = -size.y * 0.5f;
    for (float x : {-0.4f, 0.4f})
    {
        b.Box({0.06f, size.y * 0.55f, size.z * 0.8f}, c.metal,
              MeshPlacement{{x * size.x, bottom + size.y * 0.27f, 0.0f}});
    }
    // Three slats at -0.3, 0 and 0.3 of the depth, each 0.26 of it wide, which leaves a gap of
    // 0.04 of the depth between them.
    for (int slat = 0; slat < 3; ++slat)
    {
        b.Box({size.x, 0.05f, size.z * 0.26f}, c.wood,
              MeshPlacement{
                  {0.0f, bottom + size.y * 0.56f, (static_cast<float>(slat) - 1.0f) * size.z * 0.3f}});
    }
    b.Box({size.x, size.y * 0.3f, 0.05f}, c.wood,
          MeshPlacement{{0.0f, bottom + size.y * 0.82f, size.z * 0.42f},
                        Quaternion::Euler(-10.0f, 0.0f, 0.0f)});
}

void Barrier(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    const float bottom = -size.y * 0.5f;
    // The foot fills the lowest 0.35 of the height and the narrower upper block runs from 0.32 to
    // the top, so the two overlap and together keep to the box's height.
    b.BevelledBox({size.x, size.y * 0.35f, size.z}, 0.04f, c.barrier,
                  MeshPlacement{{0.0f, bottom + size.y * 0.175f, 0.0f}});
    b.BevelledBox({size.x, size.y * 0.68f, size.z * 0.55f}, 0.04f, c.barrier,
                  MeshPlacement{{0.0f, bottom + size.y * 0.66f, 0.0f}});
    // The length is cut into slots and every second one is painted. A barrier 2 long has 3 slots,
    // with stripes in the first and the last, on both faces of the foot.
    const int stripes = std::max(2, static_cast<int>(size.x / 0.6f));
    for (int i = 0; i < stripes; i += 2)
    {
        const float x =
            -size.x * 0.5f + (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(stripes);
        for (float face : {-1.0f, 1.0f})
        {
            b.Box({size.x / static_cast<float>(stripes), size.y * 0.22f, 0.02f}, c.barrierStripe,
                  MeshPlacement{{x, bottom + size.y * 0.2f, face * size.z * 0.5f}});
        }
    }
}

void Car(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size, Color paint, bool wrecked)
{
    const float bottom = -size.y * 0.5f;
    const Color body = wrecked ? Darker(paint, 0.6f) : paint;
    b.BevelledBox({size.x, size.y * 0.42f, size.z}, 0.08f, body,
                  MeshPlacement{{0.0f, bottom + size.y * 0.38f, 0.0f}});
    b.BevelledBox({size.x * 0.86f, size.y * 0.36f, size.z * 0.5f}, 0.08f, body,
                  MeshPlacement{{0.0f, bottom + size.y * 0.74f, -size.z * 0.05f}});
    // Slightly wider than the cabin but shorter along z, so the glass shows only at the sides,
    // 0.01 of the car's width beyond the paint on each.
    b.Box({size.x * 0.88f, size.y * 0.24f, size.z * 0.44f}, wrecked ? Soot : Glass,
          MeshPlacement{{0.0f, bottom + size.y * 0.75f, -size.z * 0.05f}});
    b.Box({size.x * 1.01f, size.y * 0.08f, size.z * 0.9f}, Darker(body, 0.7f),
          MeshPlacement{{0.0f, bottom + size.y * 0.3f, 0.0f}});
    for (float x : {-0.5f, 0.5f})
    {
        for (float z : {-0.32f, 0.32f})
        {
            if (wrecked && x > 0.0f && z > 0.0f)
            {
                continue; // a wheel gone
            }
            // The cylinder is laid on its side, pointing outward. It starts 0.11 inside the car's
            // side and is 0.22 wide, so half of the wheel stands out. Its centre is one radius
            // above the bottom of the box, so it just touches the ground.
            b.Cylinder(
                8, size.y * 0.2f, 0.22f, Tyre,
                MeshPlacement{{x * size.x - (x > 0.0f ? 0.11f : -0.11f), bottom + size.y * 0.2f, z * size.z},
                              Quaternion::Euler(0.0f, 0.0f, x > 0.0f ? -90.0f : 90.0f)});
        }
    }
    // The car's front is toward +z: the pale lights are there and the red ones at the back.
    b.Box({size.x * 0.8f, 0.06f, 0.04f}, c.light,
          MeshPlacement{{0.0f, bottom + size.y * 0.45f, size.z * 0.5f}});
    b.Box({size.x * 0.8f, 0.06f, 0.04f}, Red, MeshPlacement{{0.0f, bottom + size.y * 0.45f, -size.z * 0.5f}});
}

void TrafficLight(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    const float bottom = -size.y * 0.5f;
    b.Cylinder(6, 0.07f, size.y * 0.75f, c.metal, MeshPlacement{{0.0f, bottom, 0.0f}});
    b.BevelledBox({0.3f, 0.8f, 0.25f}, 0.04f, Soot, MeshPlacement{{0.0f, bottom + size.y * 0.82f, 0.0f}});
    const Color lamps[] = {Red, Amber, Green};
    for (int i = 0; i < 3; ++i)
    {
        // Tipping the cylinders by 90 degrees makes them point along +z. They start at 0.12, just
        // inside the housing's face at 0.125, and end at 0.16. The offset falls by 0.24 per lamp,
        // which puts red at the top and green at the bottom.
        b.Cylinder(
            8, 0.08f, 0.04f, lamps[i],
            MeshPlacement{{0.0f, bottom + size.y * 0.82f + 0.24f - static_cast<float>(i) * 0.24f, 0.12f},
                          Quaternion::Euler(90.0f, 0.0f, 0.0f)});
    }
}

void Crate(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    // The core is 0.96 of the size so that the frame stands out from it. The bars are 0.1 thick
    // and centred at 0.45, so their outer faces land exactly on the box at 0.5.
    b.Box(size * 0.96f, c.crate);
    const Color frame = Darker(c.crate, 0.7f);
    for (float y : {-0.5f, 0.5f})
    {
        for (float z : {-0.5f, 0.5f})
        {
            b.Box({size.x, size.y * 0.1f, size.z * 0.1f}, frame,
                  MeshPlacement{{0.0f, y * size.y * 0.9f, z * size.z * 0.9f}});
        }
    }
    for (float x : {-0.5f, 0.5f})
    {
        for (float z : {-0.5f, 0.5f})
        {
            b.Box({size.x * 0.1f, size.y, size.z * 0.1f}, frame,
                  MeshPlacement{{x * size.x * 0.9f, 0.0f, z * size.z * 0.9f}});
        }
    }
    b.Box({size.x * 0.1f, size.y * 1.2f, 0.03f}, frame,
          MeshPlacement{{0.0f, 0.0f, size.z * 0.49f}, Quaternion::Euler(0.0f, 0.0f, 45.0f)});
}

// The base height is a parameter because props are centred on their box (-height / 2) while
// roadside barrels stand on the origin (0).
void Barrel(MeshBuilder& b, const LocationVisualSettings& c, float radius, float height, float bottom)
{
    b.Cylinder(10, radius, height, c.barrel, MeshPlacement{{0.0f, bottom, 0.0f}});
    for (float y : {0.2f, 0.75f})
    {
        b.Cylinder(10, radius * 1.04f, height * 0.06f, c.barrelBand,
                   MeshPlacement{{0.0f, bottom + height * y, 0.0f}});
    }
    b.Cylinder(10, radius * 0.9f, 0.02f, c.barrelBand, MeshPlacement{{0.0f, bottom + height, 0.0f}});
}

void Sandbags(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    // The rows are rounded to a bag height near 0.22, then stretched to fill the height exactly:
    // 0.5 gives 2 rows of 0.25. Odd rows are shifted by half a bag so that the joints do not line
    // up, and the shift is taken off the length before the bags are counted.
    const int rows = std::max(1, static_cast<int>(std::round(size.y / 0.22f)));
    const float bagHeight = size.y / static_cast<float>(rows);
    const float bagLength = 0.55f;
    for (int row = 0; row < rows; ++row)
    {
        const float stagger = (row % 2) * bagLength * 0.5f;
        const int bags = std::max(1, static_cast<int>((size.x - stagger) / bagLength));
        for (int i = 0; i < bags; ++i)
        {
            const float x = -size.x * 0.5f + stagger + (static_cast<float>(i) + 0.5f) * bagLength;
            // Every third bag is a little darker. Adding the row moves the dark bag along by one
            // on each layer, so they do not form columns.
            const Color shade = ((i + row) % 3 == 0) ? Darker(c.sandbag, 0.88f) : c.sandbag;
            b.BevelledBox(
                {bagLength * 0.96f, bagHeight * 0.95f, size.z * 0.9f}, bagHeight * 0.3f, shade,
                MeshPlacement{{x, -size.y * 0.5f + (static_cast<float>(row) + 0.5f) * bagHeight, 0.0f}});
        }
    }
}

void BunkerWall(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    // The body spans -0.5 to 0.3 of the height and the cap 0.28 to 0.5, so they overlap a little
    // and the top stays level with the box. The dark slit is deeper than the body and therefore
    // shows on both faces.
    b.BevelledBox({size.x, size.y * 0.8f, size.z}, 0.06f, c.concrete,
                  MeshPlacement{{0.0f, -size.y * 0.1f, 0.0f}});
    b.BevelledBox({size.x * 1.04f, size.y * 0.22f, size.z * 1.1f}, 0.04f, Darker(c.concrete, 0.85f),
                  MeshPlacement{{0.0f, size.y * 0.39f, 0.0f}});
    b.Box({size.x * 0.3f, size.y * 0.08f, size.z * 1.02f}, Soot,
          MeshPlacement{{size.x * 0.15f, size.y * 0.15f, 0.0f}});
}

// A few crates on top of each other filling the box's footprint; never taller than a soldier's
// reach, so they hide little of the fight behind them.
void CrateStack(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    const float side = std::min(size.x, size.z);
    // A box 1.2 wide and 2.4 high gives 2.0 / 1.2 = 1.67, rounded to 2 crates with edges 1.2 and
    // 1.104.
    const int count = std::clamp(static_cast<int>(std::round(std::min(size.y, 2.0f) / side)), 1, 3);
    float bottom = -size.y * 0.5f;
    for (int i = 0; i < count; ++i)
    {
        const float edge = side * (1.0f - 0.08f * static_cast<float>(i));
        MeshBuilder crate;
        Crate(crate, c, {edge, edge, edge});
        // Crate always builds around the origin, so each one is made in its own builder and then
        // lifted and turned as a whole. The turn is multiplied by the index: 0 degrees for the
        // lowest, then 14 and -12.
        b.Append(
            crate.Build(""),
            MeshPlacement{{0.0f, bottom + edge * 0.5f, 0.0f},
                          Quaternion::Euler(0.0f, (i % 2 ? 14.0f : -6.0f) * static_cast<float>(i), 0.0f)});
        bottom += edge;
    }
}

// What stands on the road is a road thing: the roadside's trees, benches and lights have no look
// here (they fall back to a plain block) and RoadTileSettings reports them.
void Prop(MeshBuilder& b, const LocationVisualSettings& c, const std::string& name, Vector3 size, Color paint)
{
    // Names must match exactly, including case. A new prop with a choice of paint also needs its
    // colour put into the mesh key in BuildVisual, as is done for the cars.
    if (name == "Barrier")
    {
        Barrier(b, c, size);
    }
    else if (name == "Car")
    {
        Car(b, c, size, paint, false);
    }
    else if (name == "Wrecked Car")
    {
        Car(b, c, size, paint, true);
    }
    else if (name == "Crate")
    {
        Crate(b, c, size);
    }
    else if (name == "Crate Stack")
    {
        CrateStack(b, c, size);
    }
    else if (name == "Barrel")
    {
        Barrel(b, c, std::min(size.x, size.z) * 0.5f, size.y, -size.y * 0.5f);
    }
    else if (name == "Sandbags")
    {
        Sandbags(b, c, size);
    }
    else if (name == "Bunker Wall")
    {
        BunkerWall(b, c, size);
    }
    else
    {
        b.BevelledBox(size, 0.05f, c.concrete);
    }
}

// Roadside things stand on the origin.
void Decoration(MeshBuilder& b, const LocationVisualSettings& c, const std::string& kind)
{
    // Sizes here are fixed, because BuildVisual keys these meshes by location and kind alone.
    // Anything that made two pieces of one kind differ would have to go into that key as well.
    if (kind == "Tree")
    {
        Tree(b, c, 3.8f, 0.0f);
    }
    else if (kind == "Pine")
    {
        Pine(b, c);
    }
    else if (kind == "Bush")
    {
        b.Sphere(6, 4, 0.6f, c.foliage,
                 MeshPlacement{{0.0f, 0.35f, 0.0f}, Quaternion::Identity(), {1.3f, 0.8f, 1.0f}});
        b.Sphere(6, 4, 0.45f, c.foliageDark, MeshPlacement{{0.5f, 0.3f, 0.2f}});
    }
    else if (kind == "Lamp Post")
    {
        // The arm reaches toward -x; placed pieces are turned to face the road.
        b.Cylinder(6, 0.12f, 0.3f, c.metal);
        b.Cylinder(6, 0.07f, 4.2f, c.metal);
        b.Box({1.1f, 0.08f, 0.08f}, c.metal, MeshPlacement{{-0.5f, 4.15f, 0.0f}});
        b.BevelledBox({0.45f, 0.14f, 0.3f}, 0.03f, Soot, MeshPlacement{{-1.0f, 4.1f, 0.0f}});
        b.Box({0.36f, 0.03f, 0.22f}, c.light, MeshPlacement{{-1.0f, 4.02f, 0.0f}});
    }
    else if (kind == "Fence")
    {
        for (float z : {-1.5f, 0.0f, 1.5f})
        {
            b.Box({0.1f, 1.1f, 0.1f}, c.wood, MeshPlacement{{0.0f, 0.55f, z}});
        }
        for (float y : {0.4f, 0.85f})
        {
            b.Box({0.05f, 0.1f, 3.1f}, c.wood, MeshPlacement{{0.0f, y, 0.0f}});
        }
    }
    else if (kind == "Bench")
    {
        Bench(b, c, {2.0f, 0.8f, 0.6f});
    }
    else if (kind == "Hedge")
    {
        MeshBuilder hedge;
        Hedge(hedge, c, {2.6f, 1.0f, 0.8f});
        // The hedge is built along x; the quarter turn lays it along z, the direction of the road,
        // and the lift of half its height puts it on the ground.
        b.Append(hedge.Build(""), MeshPlacement{{0.0f, 0.5f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f)});
    }
    else if (kind == "Traffic Light")
    {
        MeshBuilder light;
        // Its lamps face the squad coming up the road.
        TrafficLight(light, c, {0.5f, 3.0f, 0.5f});
        b.Append(light.Build(""), MeshPlacement{{0.0f, 1.5f, 0.0f}, Quaternion::Euler(0.0f, 180.0f, 0.0f)});
    }
    else if (kind == "Wrecked Car")
    {
        // The first car colour is used rather than a random one, since all wrecks of a location
        // share one key. The check matters: front() on an empty list is undefined.
        const Color paint = c.carColors.empty() ? c.metal : c.carColors.front();
        MeshBuilder car;
        Car(car, c, {2.0f, 1.4f, 4.0f}, paint, true);
        // Centred at 0.62, below half its height of 0.7, and rolled by 6 degrees, so the wreck
        // sits sunken and tilted.
        b.Append(car.Build(""), MeshPlacement{{0.0f, 0.62f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 6.0f)});
    }
    else if (kind == "Barrel")
    {
        Barrel(b, c, 0.35f, 1.0f, 0.0f);
        MeshBuilder second;
        Barrel(second, c, 0.35f, 1.0f, 0.0f);
        b.Append(second.Build(""), MeshPlacement{{0.75f, 0.0f, 0.3f}});
    }
    else if (kind == "Crate")
    {
        MeshBuilder lower;
        Crate(lower, c, {1.0f, 1.0f, 1.0f});
        b.Append(lower.Build(""), MeshPlacement{{0.0f, 0.5f, 0.0f}});
        MeshBuilder top;
        Crate(top, c, {0.8f, 0.8f, 0.8f});
        b.Append(top.Build(""), MeshPlacement{{0.05f, 1.4f, 0.0f}, Quaternion::Euler(0.0f, 20.0f, 0.0f)});
    }
    else if (kind == "Tank Trap")
    {
        for (const Vector3 turn :
             {Vector3{45.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 45.0f}, Vector3{0.0f, 45.0f, 90.0f}})
        {
            // Three beams cross at one point. One 1.5 long and tilted by 45 degrees reaches about
            // 0.53 below its centre, so a centre at 0.55 brings its ends down to the ground; the
            // third lies level.
            b.Box({0.18f, 1.5f, 0.18f}, c.metal, MeshPlacement{{0.0f, 0.55f, 0.0f}, Quaternion::Euler(turn)});
        }
    }
    else if (kind == "Tyre Stack")
    {
        for (int i = 0; i < 3; ++i)
        {
            b.Prism(10, 0.42f, 0.42f, 0.24f, Tyre,
                    MeshPlacement{{0.0f, static_cast<float>(i) * 0.25f, 0.0f}});
        }
    }
    else if (kind == "Building")
    {
        b.Box({6.0f, 8.0f, 7.0f}, c.concrete, MeshPlacement{{0.0f, 4.0f, 0.0f}});
        b.Box({6.3f, 0.4f, 7.3f}, Darker(c.concrete, 0.8f), MeshPlacement{{0.0f, 8.1f, 0.0f}});
        for (int floor = 0; floor < 3; ++floor)
        {
            // The windows and the door are on the -x face, the side that BuildVisual's yaw turns
            // toward the road.
            for (float z : {-2.2f, 0.0f, 2.2f})
            {
                b.Box({0.05f, 1.1f, 1.2f}, Glass,
                      MeshPlacement{{-3.0f, 1.8f + static_cast<float>(floor) * 2.3f, z}});
            }
        }
        b.Box({0.05f, 2.0f, 1.4f}, Soot, MeshPlacement{{-3.0f, 1.0f, 0.0f}});
    }
    else
    {
        b.BevelledBox({1.0f, 1.0f, 1.0f}, 0.1f, c.concrete, MeshPlacement{{0.0f, 0.5f, 0.0f}});
    }
}

void Road(MeshBuilder& b, const LocationVisualSettings& c, float width, float length)
{
    const float half = width * 0.5f;
    // The tile starts at z = 0 and runs toward +z. The slab is 0.1 thick and centred at -0.05, so
    // the driving surface is at y = 0.
    b.Box({width, 0.1f, length}, c.road, MeshPlacement{{0.0f, -0.05f, length * 0.5f}});
    for (float z = 1.5f; z + 2.0f <= length; z += 5.0f)
    {
        b.Box({0.16f, 0.01f, 2.2f}, c.marking, MeshPlacement{{0.0f, 0.005f, z + 1.1f}});
    }
    for (float side : {-1.0f, 1.0f})
    {
        b.Box({0.12f, 0.01f, length}, c.marking,
              MeshPlacement{{side * (half - 0.4f), 0.005f, length * 0.5f}});
        int segment = 0;
        // The small tolerance keeps a length a hair over a multiple of 1.5 from gaining an extra
        // block. The segment counter restarts on each side, so the stripes face each other across
        // the road.
        for (float z = 0.0f; z < length - 0.01f; z += 1.5f, ++segment)
        {
            b.Box({KerbWidth, 0.16f, 1.5f}, segment % 2 ? c.kerbStripe : c.kerb,
                  MeshPlacement{{side * (half + KerbWidth * 0.5f), 0.03f, z + 0.75f}});
        }
        b.Box({3.6f, 0.04f, length}, c.verge, MeshPlacement{{side * (half + 2.1f), -0.02f, length * 0.5f}});
        for (float z = 0.0f; z < length - 0.01f; z += 3.0f)
        {
            // Slightly thicker than the verge at the same centre, so its top lies 0.0025 higher;
            // at equal height the two surfaces would flicker.
            b.Box({3.6f, 0.045f, 1.5f}, c.vergeDark,
                  MeshPlacement{{side * (half + 2.1f), -0.02f, z + 0.75f}});
        }
    }
}

void Gates(MeshBuilder& b, const LocationVisualSettings& c, Vector3 size)
{
    // The post centres stand 0.35 outside the opening and the posts are 0.5 wide, which leaves 0.1
    // free between each post and the opening.
    const float half = size.x * 0.5f + 0.35f;
    const float height = size.y + 0.6f;
    for (float side : {-1.0f, 1.0f})
    {
        b.BevelledBox({0.5f, height, 0.5f}, 0.06f, c.gatePost,
                      MeshPlacement{{side * half, height * 0.5f, 0.0f}});
        b.Cone(6, 0.3f, 0.5f, c.gateBanner, MeshPlacement{{side * half, height, 0.0f}});
    }
    b.Box({size.x + 1.4f, 0.9f, 0.3f}, c.gateBanner, MeshPlacement{{0.0f, height - 0.55f, 0.0f}});
    const int squares = 16;
    const float squareSize = (size.x + 0.6f) / static_cast<float>(squares);
    for (int row = 0; row < 2; ++row)
    {
        for (int i = 0; i < squares; ++i)
        {
            // The sum of column and row decides the colour, so the second row is offset by one
            // square and the pattern is a chequer.
            const Color color = (i + row) % 2 ? c.gateCheckDark : c.gateCheckLight;
            for (float face : {-1.0f, 1.0f})
            {
                b.Box({squareSize, 0.28f, 0.02f}, color,
                      MeshPlacement{{-(size.x + 0.6f) * 0.5f + (static_cast<float>(i) + 0.5f) * squareSize,
                                     height - 0.4f - static_cast<float>(row) * 0.28f, face * 0.16f}});
            }
        }
    }
    // The finish line on the road under the arch.
    for (int i = 0; i < squares; ++i)
    {
        b.Box({size.x / static_cast<float>(squares), 0.012f, 0.5f},
              i % 2 ? c.gateCheckDark : c.gateCheckLight,
              MeshPlacement{
                  {-size.x * 0.5f + (static_cast<float>(i) + 0.5f) * size.x / static_cast<float>(squares),
                   0.006f, 0.0f}});
    }
}

// Creates a child of the tile; position, yaw and scale are local to it. A shadow of 0 leaves the
// renderer's own shadow settings as they are.
engine::GameObject* Place(engine::GameObject& tile, const char* name, engine::SharedMesh mesh,
                          Vector3 position, float yaw = 0.0f, float scale = 1.0f, float shadow = 0.0f)
{
    engine::GameObject* object = engine::GameObject::Create(name, &tile.transform);
    object->transform.localPosition = position;
    object->transform.localRotation = Quaternion::Euler(0.0f, yaw, 0.0f);
    object->transform.localScale = Vector3::One() * scale;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    if (shadow > 0.0f)
    {
        renderer->castsBlobShadow = true;
        renderer->blobShadowRadius = shadow;
    }
    return object;
}

} // namespace

// Gives other code the roadside models without a tile: the shapes go straight into the caller's
// builder, standing on the origin.
void TileScenery::BuildDecoration(MeshBuilder& builder, const LocationVisualSettings& colors,
                                  const std::string& kind)
{
    Decoration(builder, colors, kind);
}

std::uint32_t TileScenery::Hash(Vector3 tilePosition, std::uint32_t salt)
{
    // Positions of laid tiles are whole tile lengths apart; a tenth of a unit tells any two apart.
    auto value = static_cast<std::uint32_t>(std::lround(tilePosition.z * 10.0f)) * 0x9E3779B1u;
    // Negative coordinates are fine: the cast to unsigned wraps in a defined way, as do the
    // multiplications.
    value ^= static_cast<std::uint32_t>(std::lround(tilePosition.x * 10.0f)) * 0x85EBCA77u;
    value ^= salt * 0xC2B2AE3Du;
    // These shifts and multiplications spread every input bit over the whole value, so that
    // neighbouring tiles and salts 1, 2, 3 give unrelated numbers. Changing any constant changes
    // the scenery of all tiles.
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

void TileScenery::BuildVisual()
{
    // Stands in when the asset does not load. It is static so that the reference below stays
    // valid.
    static const RoadTileSettings defaults;
    const RoadTileSettings* loaded = engine::Assets::Load<RoadTileSettings>(RoadTileSettings::AssetPath);
    const RoadTileSettings& settings = loaded ? *loaded : defaults;
    // The text after the last slash, whose first word is the location: "Tiles/City Finish" gives
    // "City Finish" and "City". Without a slash rfind returns npos, and npos + 1 wraps to 0, so
    // the whole path is taken.
    const std::string_view tileName = std::string_view(tilePath).substr(tilePath.rfind('/') + 1);
    const std::string location(tileName.substr(0, tileName.find(' ')));
    const LocationVisualSettings& colors = LocationVisualSettings::ForLocation(location);
    engine::GameObject& tile = GetGameObject();
    const Vector3 where = GetTransform().Position();
    std::uint32_t salt = 0;
    // Each draw uses the next salt. An added, removed or moved draw shifts all later ones on the
    // tile, so another painted car also changes the roadside. The tile must already be in its
    // final position, because that is what gets hashed.
    auto next = [&] { return Hash(where, ++salt); };

    const std::string prefix = "Scenery " + location + " ";
    Place(tile, "Road Surface",
          MeshBuilder::Shared(prefix + "Road " + std::to_string(std::lround(settings.roadWidth * 10.0f)) +
                                  " " + std::to_string(std::lround(settings.tileLength * 10.0f)),
                              [&](MeshBuilder& b)
                              { Road(b, colors, settings.roadWidth, settings.tileLength); }),
          Vector3::Zero());

    const RoadTileSettings::Layout* layout = settings.FindTile(tilePath);
    // A tile without a layout gets no props or cover walls, but still its road and roadside.
    if (layout)
    {
        for (const RoadTileSettings::Prop& prop : layout->props)
        {
            Color paint = colors.metal;
            std::string key = prefix + prop.name + " " + SizeKey(prop.size);
            if ((prop.name == "Car" || prop.name == "Wrecked Car") && !colors.carColors.empty())
            {
                // The picked index joins the key, so each paint has its own mesh. With no car
                // colours nothing is drawn from the hash, which also avoids a modulo by zero.
                const std::size_t pick = next() % colors.carColors.size();
                paint = colors.carColors[pick];
                key += " " + std::to_string(pick);
            }
            const bool tall = prop.name == "Crate Stack" || prop.name == "Car" || prop.name == "Wrecked Car";
            Place(tile, "Prop",
                  MeshBuilder::Shared(key,
                                      [&](MeshBuilder& b) { Prop(b, colors, prop.name, prop.size, paint); }),
                  prop.center, 0.0f, 1.0f, tall ? std::max(prop.size.x, prop.size.z) * 0.6f : 0.0f);
        }
        // A cover spot with nothing in front of it gets a low wall of sandbags to crouch behind.
        const Vector3 wall{1.6f, 0.5f, 0.45f};
        engine::SharedMesh sandbags = MeshBuilder::Shared(prefix + "Cover Sandbags",
                                                          [&](MeshBuilder& b) { Sandbags(b, colors, wall); });
        for (const Vector3 spot : layout->covers)
        {
            // A prop shields the spot if it is within 0.3 of its side edges, its centre is further
            // along +z and its near face is less than 1.6 ahead. For a spot at z = 10, a prop
            // centred at 11.5 and 1 deep has its near face at 11, a gap of 1, and counts.
            const bool shielded =
                std::any_of(layout->props.begin(), layout->props.end(),
                            [&](const RoadTileSettings::Prop& prop)
                            {
                                const float nearFace = prop.center.z - prop.size.z * 0.5f;
                                return std::fabs(prop.center.x - spot.x) < prop.size.x * 0.5f + 0.3f &&
                                       prop.center.z > spot.z && nearFace - spot.z < 1.6f;
                            });
            if (!shielded)
            {
                Place(tile, "Cover Sandbags", sandbags, {spot.x, wall.y * 0.5f, spot.z + 0.8f});
            }
        }
    }

    // The roadside: a few things per side, chosen and placed by the tile's position. Each stands far
    // enough out that nothing of it, turned any way, reaches over the kerb.
    if (!colors.decorations.empty())
    {
        const float half = settings.roadWidth * 0.5f;
        for (float side : {-1.0f, 1.0f})
        {
            for (int i = 0; i < colors.decorationsPerSide; ++i)
            {
                const std::string& kind = colors.decorations[next() % colors.decorations.size()];
                // Each piece has its own slot along the tile and stays between 0.2 and 0.8 of it,
                // which keeps neighbours apart. With a length of 20 and 4 per side, the second
                // piece lands between 6 and 9.
                const float z = (static_cast<float>(i) + 0.2f + Unit(next()) * 0.6f) * settings.tileLength /
                                static_cast<float>(colors.decorationsPerSide);
                const bool faceRoad = kind == "Lamp Post" || kind == "Bench" || kind == "Fence" ||
                                      kind == "Building" || kind == "Traffic Light" || kind == "Hedge";
                const bool atKerb = kind == "Lamp Post" || kind == "Traffic Light";
                // Models that face the road do so toward -x, so they need no turn on the +x side
                // and half a turn on the other. They keep their full size; the rest get a random
                // yaw and a scale from 0.8 to 1.25.
                const float yaw = faceRoad ? (side > 0.0f ? 0.0f : 180.0f) : Unit(next()) * 360.0f;
                const float scale = faceRoad ? 1.0f : 0.8f + Unit(next()) * 0.45f;
                engine::SharedMesh mesh =
                    MeshBuilder::Shared(prefix + kind, [&](MeshBuilder& b) { Decoration(b, colors, kind); });
                // Distance from the road's edge to the piece's centre at which even its furthest
                // point stays off the kerb: a reach of 1.5 at scale 0.8 gives 0.3 + 1.2 = 1.5. The
                // mesh must be measured here, before it is moved into Place.
                const float clear = KerbWidth + Reach(*mesh) * scale;
                // Only the chosen branch draws from the hash. Buildings and fences have a minimum
                // distance, but the clearance wins if the model reaches further.
                const float distance = kind == "Building" ? std::max(clear, 9.0f + Unit(next()) * 3.0f)
                                       : kind == "Fence"  ? std::max(clear, 4.5f)
                                       : atKerb           ? clear
                                                          : clear + Unit(next()) * 3.5f;
                const bool shadowed =
                    kind == "Tree" || kind == "Pine" || kind == "Wrecked Car" || kind == "Building";
                Place(tile, "Roadside", std::move(mesh), {side * (half + distance), 0.0f, z}, yaw, scale,
                      shadowed ? 1.2f * scale : 0.0f);
            }
        }
    }

    // Looks for the word anywhere in the tile's name. The arch is built up from the ground, so it
    // is placed at y = 0 and the height of gatesCenter is not used.
    if (tileName.find("Finish") != std::string_view::npos)
    {
        Place(tile, "Gates Arch",
              MeshBuilder::Shared(prefix + "Gates " + SizeKey(settings.gatesSize),
                                  [&](MeshBuilder& b) { Gates(b, colors, settings.gatesSize); }),
              {settings.gatesCenter.x, 0.0f, settings.gatesCenter.z});
    }
}

} // namespace game
