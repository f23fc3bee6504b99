/*
 * Builds the object trees of world maps and level spots in code and registers a builder for each
 * under its record's path. Register finds the records and stores small closures; a closure later
 * calls BuildMap or BuildSpot, which loads the record again by path. BuildSpot makes the shared
 * meshes first, since the platform and the badge take their starting mesh from the LevelSpot
 * fields. BuildMap copies the record's values into Map and turns the road points into a RoadCurve.
 */
#include "Scripts/Game/World_Map/WorldMapTemplates.h"

#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/Game/World_Map/Map.h"
#include "Scripts/Game/World_Map/MapScenery.h"
#include "Scripts/Game/World_Map/WorldMapSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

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

// Scales the colour channels and keeps alpha, so a shaded part is as opaque as its source.
Color Darker(Color color, float factor)
{
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// A six-sided stepped platform: a rim and a raised top in the look's colour.
void Platform(MeshBuilder& b, const LevelSpotSettings& s, Color top, bool star)
{
    const float r = s.platformRadius;
    // The radii follow platformRadius but the heights are fixed and stack: the rim is 0.14 high,
    // the top starts there and is 0.1 high, so the star lies at 0.24. Changing one height means
    // moving what rests on it.
    b.Prism(6, r, r * 0.94f, 0.14f, s.rimColor);
    b.Prism(6, r * 0.8f, r * 0.74f, 0.1f, top, MeshPlacement{{0.0f, 0.14f, 0.0f}});
    if (star)
    {
        // A completed level carries a flat star on its top.
        b.Prism(5, r * 0.36f, r * 0.36f, 0.03f, Darker(top, 0.7f), MeshPlacement{{0.0f, 0.24f, 0.0f}});
    }
}

void GiftBox(MeshBuilder& b, const LevelSpotSettings& s, Color paint)
{
    b.BevelledBox({0.36f, 0.3f, 0.36f}, 0.03f, paint, MeshPlacement{{0.0f, 0.15f, 0.0f}});
    b.Box({0.4f, 0.07f, 0.4f}, Darker(paint, 0.85f), MeshPlacement{{0.0f, 0.32f, 0.0f}});
    // The ribbons are 0.42 long against the lid's 0.4, so they stand out 0.01 at each side instead
    // of sharing its faces, which would flicker.
    b.Box({0.08f, 0.38f, 0.42f}, s.ribbonColor, MeshPlacement{{0.0f, 0.18f, 0.0f}});
    b.Box({0.42f, 0.38f, 0.08f}, s.ribbonColor, MeshPlacement{{0.0f, 0.18f, 0.0f}});
    b.Sphere(5, 3, 0.08f, s.ribbonColor, MeshPlacement{{0.0f, 0.4f, 0.0f}});
}

// A ring of short bars around the platform: the glow of the level to play.
void Ring(MeshBuilder& b, const LevelSpotSettings& s)
{
    constexpr int Bars = 14;
    const float radius = s.platformRadius * 1.15f;
    for (int i = 0; i < Bars; ++i)
    {
        // Bars stand 360 / 14, about 25.7 degrees, apart. The same turn moves a bar out and
        // rotates it, so its long side follows the circle. With platformRadius 0.7 the ring's
        // radius is 0.805, a bar is about 0.29 long and the spacing about 0.36, which leaves gaps.
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(Bars);
        const Quaternion turn = Quaternion::Euler(0.0f, angle, 0.0f);
        b.Box({0.08f, 0.05f, radius * 0.36f}, s.effectColor,
              MeshPlacement{turn * Vector3{radius, 0.04f, 0.0f}, turn});
    }
}

const LevelSpotSettings& SpotSettings(const std::string& path)
{
    // Static because a reference to it is returned. A record that fails to load still gives a
    // spot, in the header's colours and sizes.
    static const LevelSpotSettings defaults;
    const LevelSpotSettings* loaded = engine::Assets::Load<LevelSpotSettings>(path);
    return loaded ? *loaded : defaults;
}

engine::GameObject* BuildSpot(const std::string& path)
{
    const LevelSpotSettings& s = SpotSettings(path);
    const std::string prefix = "World Map Spot ";
    engine::GameObject* root = engine::GameObject::Create("Level Spot");
    auto* spot = root->AddComponent<LevelSpot>();
    auto* collider = root->AddComponent<engine::SphereCollider>();
    collider->radius = s.platformRadius;
    collider->center = {0.0f, 0.2f, 0.0f};

    spot->locked =
        MeshBuilder::Shared(prefix + "Locked", [&](MeshBuilder& b) { Platform(b, s, s.lockedColor, false); });
    spot->unlocked = MeshBuilder::Shared(prefix + "Unlocked",
                                         [&](MeshBuilder& b) { Platform(b, s, s.unlockedColor, false); });
    spot->completed = MeshBuilder::Shared(prefix + "Completed",
                                          [&](MeshBuilder& b) { Platform(b, s, s.completedColor, true); });
    spot->lockedLevelReward = MeshBuilder::Shared(prefix + "Reward Locked", [&](MeshBuilder& b)
                                                  { GiftBox(b, s, s.lockedRewardColor); });
    spot->unlockedLevelReward = MeshBuilder::Shared(prefix + "Reward Unlocked", [&](MeshBuilder& b)
                                                    { GiftBox(b, s, s.unlockedRewardColor); });
    spot->lockedLevelOutline = s.lockedLevelOutline;
    spot->unlockedLevelOutline = s.unlockedLevelOutline;
    spot->completedLevelOutline = s.completedLevelOutline;
    spot->labelSize = s.labelSize;

    engine::GameObject* platform = engine::GameObject::Create("Platform", &root->transform);
    auto* platformRenderer = platform->AddComponent<engine::MeshRenderer>();
    // The spot is built in its locked look; LevelSpot receives this renderer as well as the three
    // meshes.
    platformRenderer->mesh = spot->locked;
    platformRenderer->castsBlobShadow = true;
    platformRenderer->blobShadowRadius = s.platformRadius * 1.1f;
    spot->platform = platformRenderer;

    engine::GameObject* badge = engine::GameObject::Create("Reward", &root->transform);
    // With platformRadius 0.7 this is x 0.525, z 0.315, about 0.61 from the middle, so the badge
    // stands near the platform's edge and moves out with a larger one.
    badge->transform.localPosition = {s.platformRadius * 0.75f, 0.2f, s.platformRadius * 0.45f};
    badge->transform.localRotation = Quaternion::Euler(0.0f, 20.0f, 0.0f);
    auto* badgeRenderer = badge->AddComponent<engine::MeshRenderer>();
    badgeRenderer->mesh = spot->lockedLevelReward;
    spot->reward = badgeRenderer;

    engine::GameObject* glow = engine::GameObject::Create("Unlocked Effect", &root->transform, false);
    glow->AddComponent<engine::MeshRenderer>()->mesh =
        MeshBuilder::Shared(prefix + "Ring", [&](MeshBuilder& b) { Ring(b, s); });
    auto* sparkles = glow->AddComponent<engine::ParticleSystem>();
    sparkles->looping = true;
    // Real time keeps the sparkles going while game time is slowed or stopped.
    sparkles->unscaledTime = true;
    sparkles->duration = 1.0f;
    sparkles->emissionRate = 6.0f;
    sparkles->startLifetime = {0.8f, 1.2f};
    sparkles->startSpeed = {0.4f, 0.8f};
    sparkles->startSize = {0.08f, 0.14f};
    sparkles->startColor = s.effectColor;
    sparkles->shapeRadius = s.platformRadius;
    sparkles->shapeAngle = 10.0f;
    // At 6 particles a second living at most 1.2 seconds, about 7 are alive at once, well under
    // this cap.
    sparkles->maxParticles = 16;
    glow->transform.localRotation = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    spot->unlockedEffect = glow;

    engine::GameObject* burstObject = engine::GameObject::Create("Level Unlocked Effect", &root->transform);
    burstObject->transform.localPosition = {0.0f, 0.25f, 0.0f};
    // Turns the object's +z axis straight up.
    burstObject->transform.localRotation = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
    // The burst must be started by a call; it does not play when the spot appears.
    burst->playOnAwake = false;
    burst->unscaledTime = true;
    burst->duration = 0.5f;
    // The whole effect is one burst, as the emission rate is zero. maxParticles is the same 24, so
    // raise both together.
    burst->burstCount = 24;
    burst->emissionRate = 0.0f;
    burst->startLifetime = {0.5f, 0.9f};
    burst->startSpeed = {2.0f, 3.5f};
    burst->startSize = {0.1f, 0.2f};
    burst->startColor = s.effectColor;
    burst->shapeAngle = 50.0f;
    burst->gravityModifier = 0.4f;
    burst->maxParticles = 24;
    spot->levelUnlockedEffect = burst;
    return root;
}

engine::GameObject* BuildMap(const std::string& path)
{
    const WorldMapSettings* settings = engine::Assets::Load<WorldMapSettings>(path);
    // "World Maps/Park" gives "Park Map". Without a slash, rfind gives npos, and npos + 1 wraps to
    // 0, so the whole path is kept.
    engine::GameObject* root = engine::GameObject::Create(path.substr(path.rfind('/') + 1) + " Map");
    engine::GameObject* scenery = engine::GameObject::Create("Scenery", &root->transform);
    scenery->AddComponent<MapScenery>()->settings = settings;
    engine::GameObject* levels = engine::GameObject::Create("Levels", &root->transform);
    // Map comes last, so its spots are laid under the holder that already exists.
    auto* map = root->AddComponent<Map>();
    map->levelsHolder = levels;
    // Without a record the objects still exist, but Map keeps its own defaults and the scenery
    // stays empty.
    if (settings)
    {
        map->offset = settings->offset;
        map->locationSettings = settings->Location();
        map->levelSpotPrefab = settings->levelSpotPrefab;
        // The curve is sampled here, once per built map; later changes to the record's road do not
        // reach it.
        map->road = RoadCurve(settings->road);
    }
    return root;
}

} // namespace

void WorldMapTemplates::Register()
{
    for (const WorldMapSettings* map : engine::Assets::LoadAll<WorldMapSettings>(WorldMapSettings::Folder))
    {
        // Skipping known paths is what makes repeated calls harmless.
        if (!engine::Templates::IsRegistered(map->path))
        {
            // The closure keeps a copy of the path, not the record's pointer, so it does not
            // depend on the record staying loaded.
            engine::Templates::Register(map->path, [path = map->path] { return BuildMap(path); });
        }
    }
    // LevelSpotSettings has no Folder of its own; spot records are looked for beside the maps.
    for (const LevelSpotSettings* spot : engine::Assets::LoadAll<LevelSpotSettings>(WorldMapSettings::Folder))
    {
        if (!engine::Templates::IsRegistered(spot->path))
        {
            engine::Templates::Register(spot->path, [path = spot->path] { return BuildSpot(path); });
        }
    }
}

} // namespace game
