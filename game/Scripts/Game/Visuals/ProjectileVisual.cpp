/*
 * Gives a projectile its model, chosen by the last segment of its resource path: a rocket with a
 * separate flame, a grenade, or a tracer streak sized and coloured from a table. The models lie
 * along z with their front towards positive z, so the streaks and the flame trail behind. Meshes
 * are requested from MeshBuilder::Shared under a key per kind. The rocket alone asks for updates,
 * and these stretch and spin its flame child while the rest of the model stays as built.
 */
#include "Scripts/Game/Visuals/ProjectileVisual.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <string_view>

namespace game
{

namespace
{

using engine::Color;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;

struct Tracer
{
    std::string_view name;
    float length;
    float width;
    Color core;
    Color glow;
};

// A few pixels wide at phone size; channels above 1 outshine the lighting, so the streaks glow on
// every face, in shade and under fog.
constexpr Tracer Tracers[] = {
    {"Rifle Bullet", 1.4f, 0.09f, {3.0f, 2.9f, 2.0f, 1}, {2.6f, 1.6f, 0.5f, 1}},
    {"Minigun Bullet", 1.2f, 0.09f, {3.0f, 2.7f, 1.6f, 1}, {2.6f, 1.3f, 0.35f, 1}},
    {"Uzi Bullet", 1.0f, 0.08f, {3.0f, 3.0f, 2.2f, 1}, {2.6f, 1.9f, 0.7f, 1}},
    {"Shotgun Pellet", 0.7f, 0.08f, {3.0f, 2.7f, 1.8f, 1}, {2.6f, 1.4f, 0.45f, 1}},
    {"Sniper Bullet", 2.8f, 0.085f, {3.0f, 3.0f, 3.0f, 1}, {1.4f, 2.2f, 3.0f, 1}},
    {"Lazer Bolt", 1.8f, 0.15f, {2.4f, 3.0f, 3.0f, 1}, {0.5f, 2.6f, 3.0f, 1}},
};

constexpr Color RocketBody{0.36f, 0.40f, 0.26f, 1.0f};
constexpr Color RocketNose{0.80f, 0.22f, 0.16f, 1.0f};
constexpr Color Fin{0.2f, 0.22f, 0.18f, 1.0f};
constexpr Color FlameOuter{1.0f, 0.55f, 0.12f, 1.0f};
constexpr Color FlameCore{1.0f, 0.95f, 0.6f, 1.0f};
constexpr Color GrenadeBody{0.26f, 0.32f, 0.2f, 1.0f};

void TracerMesh(MeshBuilder& b, const Tracer& tracer)
{
    // The streak lies behind the projectile, brightest at its head.
    b.Box({tracer.width * 1.8f, tracer.width * 1.8f, tracer.length}, tracer.glow,
          MeshPlacement{{0.0f, 0.0f, -tracer.length * 0.5f}});
    // The core runs from -0.45 to +0.05 of the length, so on a 1.4 long streak its tip sticks out
    // 0.07 ahead of the glow box, which ends at the projectile's origin.
    b.Box({tracer.width, tracer.width, tracer.length * 0.5f}, tracer.core,
          MeshPlacement{{0.0f, 0.0f, -tracer.length * 0.2f}, Quaternion::Identity(), {1.2f, 1.2f, 1.0f}});
}

void RocketMesh(MeshBuilder& b, float scale)
{
    // Cylinders and cones are built along y; this turn lays them along z, the direction of flight.
    const Quaternion alongZ = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    b.Cylinder(8, 0.07f * scale, 0.42f * scale, RocketBody,
               MeshPlacement{{0.0f, 0.0f, -0.25f * scale}, alongZ});
    // The body starts at -0.25 and is 0.42 long, so it ends at 0.17, where the nose begins.
    // Changing one of these means moving the other.
    b.Cone(8, 0.07f * scale, 0.16f * scale, RocketNose, MeshPlacement{{0.0f, 0.0f, 0.17f * scale}, alongZ});
    for (int i = 0; i < 4; ++i)
    {
        b.Box({0.012f * scale, 0.1f * scale, 0.12f * scale}, Fin,
              MeshPlacement{{0.0f, 0.0f, -0.2f * scale},
                            Quaternion::Euler(0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)),
                            Vector3::One()});
    }
    for (int i = 0; i < 4; ++i)
    {
        // Sets the plate 0.1 out from the axis; at 45 degrees that is about 0.071 in both x and y.
        // The extra 90 degrees in its rotation makes the plate's y side point outwards.
        const float angle = (45.0f + 90.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        b.Box({0.012f * scale, 0.09f * scale, 0.12f * scale}, Fin,
              MeshPlacement{{std::cos(angle) * 0.1f * scale, std::sin(angle) * 0.1f * scale, -0.2f * scale},
                            Quaternion::Euler(0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i) + 90.0f)});
    }
}

void FlameMesh(MeshBuilder& b)
{
    // Points backwards, out of the rocket's tail.
    const Quaternion backwards = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    // Both cones sit at the mesh's origin, the point about which UpdateVisual scales and spins
    // them.
    b.Cone(7, 0.08f, 0.45f, FlameOuter, MeshPlacement{{0.0f, 0.0f, 0.0f}, backwards});
    b.Cone(6, 0.045f, 0.28f, FlameCore, MeshPlacement{{0.0f, 0.0f, -0.01f}, backwards});
}

} // namespace

void ProjectileVisual::BuildVisual()
{
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so a bare name is taken whole.
    // In "Projectiles/Rocket" the slash is at 11 and the kind is read from 12.
    const std::string_view kind = std::string_view(projectilePath).substr(projectilePath.rfind('/') + 1);
    engine::Transform& projectile = GetTransform();
    if (kind == "Rocket")
    {
        AddMeshPart(projectile, "Rocket Body",
                    MeshBuilder::Shared("Projectile Rocket", [](MeshBuilder& b) { RocketMesh(b, 1.0f); }),
                    Vector3::Zero());
        // The flame is its own child at the tail, so it can change shape without touching the
        // body.
        flame = AddMeshPart(projectile, "Rocket Flame", MeshBuilder::Shared("Projectile Flame", &FlameMesh),
                            {0.0f, 0.0f, -0.25f});
        // Without this PresentFrame would never call UpdateVisual and the flame would stand still.
        updates = true;
        return;
    }
    if (kind == "Grenade")
    {
        AddMeshPart(
            projectile, "Grenade Body",
            MeshBuilder::Shared("Projectile Grenade",
                                [](MeshBuilder& b)
                                {
                                    b.Sphere(8, 6, 0.13f, GrenadeBody,
                                             MeshPlacement{{}, Quaternion::Identity(), {1.0f, 1.0f, 1.3f}});
                                    // The band's radius is 0.135 against the body's 0.13, so it
                                    // shows around the grenade instead of sinking into it.
                                    b.Cylinder(8, 0.135f, 0.05f, FlameOuter,
                                               MeshPlacement{{0.0f, 0.0f, 0.06f},
                                                             Quaternion::Euler(90.0f, 0.0f, 0.0f)});
                                }),
            Vector3::Zero());
        return;
    }
    // An unknown or empty kind keeps the first row and flies as a rifle bullet. The mesh key below
    // uses the row's name too, so it asks for that same mesh.
    const Tracer* tracer = &Tracers[0];
    for (const Tracer& candidate : Tracers)
    {
        if (candidate.name == kind)
        {
            tracer = &candidate;
        }
    }
    AddMeshPart(projectile, "Tracer",
                MeshBuilder::Shared("Projectile " + std::string(tracer->name),
                                    [&](MeshBuilder& b) { TracerMesh(b, *tracer); }),
                Vector3::Zero());
}

void ProjectileVisual::UpdateVisual(float deltaSeconds)
{
    engine::GameObject* burning = flame.Get();
    if (!burning)
    {
        return;
    }
    // A fixed wobble of two beats reads as a flicker and draws no random numbers.
    flicker += deltaSeconds;
    // The length stays between 0.53 and 1.17, so the flame never vanishes or turns inside out.
    const float length = 0.85f + 0.2f * std::sin(flicker * 47.0f) + 0.12f * std::sin(flicker * 83.0f);
    burning->transform.localScale = {1.0f, 1.0f, length};
    // 720 degrees a second is two full turns about the flight axis.
    burning->transform.localRotation = Quaternion::Euler(0.0f, 0.0f, flicker * 720.0f);
}

} // namespace game
