// The battle's look on the real templates and assets: soldiers and the three zombie builds carry
// their rigs and renderers, their poses follow the animator's states, the scenery of a tile follows
// from where it lies, and none of it does anything while no window presents (a battle plays out the
// same with or without it).

#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitSkin.h"
#include "Scripts/Game/Visuals/LocationVisualSettings.h"
#include "Scripts/Game/Visuals/SceneVisual.h"
#include "Scripts/Game/Visuals/SoldierRig.h"
#include "Scripts/Game/Visuals/TileScenery.h"
#include "Scripts/Game/Visuals/ZombieRig.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Templates.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameFixture.h"
#include "support/MathPrinting.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Application;
using engine::GameObject;
using engine::RenderWorld;
using engine::Vector3;
using game::HumanoidPart;

class VisualsTest : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Application::SetPresenting(true);
    }

    // A zombie template's copy whose own behaviour is switched off, so the test alone drives its
    // animator.
    static game::ZombieRig* Zombie(const std::string& path, Vector3 position = {})
    {
        GameObject* object = engine::Templates::Instantiate(path);
        object->transform.SetPosition(position);
        object->GetComponent<game::Zombie>()->SetEnabled(false);
        return object->GetComponent<game::ZombieRig>();
    }

    // A skin with its weapon in the slot and the weapon's controller on its animator, as Unit::Init
    // puts them together.
    static game::SoldierRig* Soldier(const std::string& skin, const std::string& weaponPath)
    {
        GameObject* model = engine::Templates::Instantiate(skin);
        engine::Transform* slot = model->transform.Find(game::UnitSkin::WeaponSlotName);
        GameObject* weaponObject = engine::Templates::Instantiate(weaponPath, slot);
        auto* animator = model->GetComponent<engine::Animator>();
        animator->SetController(weaponObject->GetComponent<game::Weapon>()->Animator());
        animator->SetFloat("Reload Time", 1.0f);
        return model->GetComponent<game::SoldierRig>();
    }

    static int Renderers(const GameObject& object)
    {
        std::vector<engine::MeshRenderer*> found;
        object.GetComponentsInChildren(found);
        return static_cast<int>(found.size());
    }

    static float Angle(const engine::ProceduralRig& rig, int part, const engine::Quaternion& other)
    {
        return engine::Quaternion::Angle(rig.Part(part)->localRotation, other);
    }
};

class ZombieBuilds : public VisualsTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(ZombieBuilds, CarryAJointedBodyThatWalksAttacksAndLiesDownDead)
{
    game::ZombieRig* rig = Zombie(GetParam());
    ASSERT_NE(rig, nullptr);
    RunFrames(2);
    ASSERT_TRUE(rig->IsBuilt());
    EXPECT_EQ(rig->PartCount(), game::HumanoidPartCount);
    EXPECT_EQ(Renderers(rig->GetGameObject()), game::HumanoidPartCount);
    EXPECT_TRUE(rig->Part(game::Hips)->GetGameObject().GetComponent<engine::MeshRenderer>()->castsBlobShadow);

    auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
    const engine::Quaternion idleThigh = rig->Part(game::UpperLegLeft)->localRotation;
    animator->SetFloat("Forward Speed", 1.5f);
    float swing = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrames(1);
        swing = std::max(swing, Angle(*rig, game::UpperLegLeft, idleThigh));
    }
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Walk"));
    EXPECT_GT(swing, 15.0f) << "walking swings the legs";
    EXPECT_GT(rig->Part(game::Head)->Position().y, 1.0f);

    animator->SetBool("Is Attacking", true);
    RunFrames(40);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Attack"));
    EXPECT_TRUE(rig->CurrentPose().IsFinite());

    animator->SetBool("IsDead", true);
    RunFrames(120);
    const Vector3 torsoUp = rig->Part(game::Torso)->Up();
    EXPECT_LT(std::fabs(torsoUp.y), 0.45f) << "the dead lie down";
    EXPECT_LT(rig->Part(game::Head)->Position().y, 0.6f);
    EXPECT_TRUE(rig->CurrentPose().IsFinite());
}

INSTANTIATE_TEST_SUITE_P(Templates, ZombieBuilds,
                         testing::Values("Zombies/Zombie Small", "Zombies/Zombie Medium",
                                         "Zombies/Zombie Big"));

TEST_F(VisualsTest, BothDeathsOfAZombieEndLyingDownAndSinkBeforeThePoolTakesItBack)
{
    for (int variant : {0, 1})
    {
        game::ZombieRig* rig =
            Zombie("Zombies/Zombie Medium", {static_cast<float>(variant) * 3.0f, 0.0f, 0.0f});
        auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
        animator->SetInteger("Death Index", variant);
        animator->SetBool("IsDead", true);
        RunFrames(100);
        EXPECT_EQ(rig->Input().variant, variant);
        EXPECT_LT(std::fabs(rig->Part(game::Torso)->Up().y), 0.45f) << "death " << variant;
        const float lying = rig->Part(game::Hips)->Position().y;
        EXPECT_LT(lying, 0.6f);
        RunFrames(20);
        EXPECT_LT(rig->Part(game::Hips)->Position().y, lying - 0.1f) << "sinking, death " << variant;
    }
}

TEST_F(VisualsTest, EveryBuildFallsOntoTheGroundNotIntoItBeforeSinking)
{
    float x = 0.0f;
    for (const char* path : {"Zombies/Zombie Small", "Zombies/Zombie Medium", "Zombies/Zombie Big"})
    {
        for (int variant : {0, 1})
        {
            game::ZombieRig* rig = Zombie(path, {x += 3.0f, 0.0f, 0.0f});
            auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
            animator->SetInteger("Death Index", variant);
            animator->SetBool("IsDead", true);
            RunFrames(2);
            float lowest = rig->Part(game::Hips)->Position().y;
            // Until the body starts sinking, 1.55 s into the death.
            while (rig->Input().stateSeconds < 1.5f)
            {
                RunFrames(1);
                lowest = std::min(lowest, rig->Part(game::Hips)->Position().y);
            }
            EXPECT_GT(lowest, 0.05f) << path << ", death " << variant;
        }
    }
}

TEST_F(VisualsTest, AHitZombieFlinchesAndFlashesRedForAMoment)
{
    game::ZombieRig* rig = Zombie("Zombies/Zombie Medium");
    auto* zombie = rig->GetGameObject().GetComponent<game::Zombie>();
    zombie->UpdateStats(1);
    RunFrames(30);
    const engine::Quaternion torso = rig->Part(game::Torso)->localRotation;
    auto* renderer = rig->Part(game::Torso)->GetGameObject().GetComponent<engine::MeshRenderer>();
    zombie->Damage(1.0f);
    RunFrames(2);
    EXPECT_LT(renderer->tint.g, 0.8f) << "red";
    EXPECT_GT(Angle(*rig, game::Torso, torso), 5.0f) << "thrown back";
    RunFrames(30);
    EXPECT_EQ(renderer->tint, engine::Color::White());
    EXPECT_EQ(rig->Input().signals[game::ZombieRig::HitSignal], 0.0f) << "the flinch is over";
}

TEST_F(VisualsTest, ZombieBuildsDifferInSizeAndCopiesDifferInOutfit)
{
    std::vector<game::ZombieRig*> rigs;
    for (const char* path : {"Zombies/Zombie Small", "Zombies/Zombie Medium", "Zombies/Zombie Big"})
    {
        rigs.push_back(Zombie(path));
    }
    RunFrames(2);
    const float small = rigs[0]->Part(game::Head)->Position().y;
    const float medium = rigs[1]->Part(game::Head)->Position().y;
    const float big = rigs[2]->Part(game::Head)->Position().y;
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, big);

    for (int i = 0; i < 8; ++i)
    {
        Zombie("Zombies/Zombie Medium");
    }
    RunFrames(1);
    std::vector<int> outfits;
    for (GameObject* object : engine::GameObject::FindGameObjectsWithTag("Enemy"))
    {
        outfits.push_back(object->GetComponent<game::ZombieRig>()->Outfit());
    }
    std::sort(outfits.begin(), outfits.end());
    EXPECT_GE(std::unique(outfits.begin(), outfits.end()) - outfits.begin(), 3);
}

struct SoldierCase
{
    const char* skin;
    const char* weapon;
};

void PrintTo(const SoldierCase& c, std::ostream* out)
{
    *out << c.skin << " with " << c.weapon;
}

class Soldiers : public VisualsTest, public testing::WithParamInterface<SoldierCase>
{
};

TEST_P(Soldiers, HoldTheirGunWithItsBarrelEndingAtTheMuzzle)
{
    game::SoldierRig* rig = Soldier(GetParam().skin, GetParam().weapon);
    RunFrames(20);
    ASSERT_TRUE(rig->IsBuilt());
    GameObject* visual = rig->WeaponVisual();
    ASSERT_NE(visual, nullptr);
    const engine::Mesh& gun = *visual->GetComponent<engine::MeshRenderer>()->mesh;
    float front = -1e9f;
    for (const auto& vertex : gun.vertices)
    {
        front = std::max(front, vertex.position.z);
    }
    auto* weapon = rig->GetGameObject().GetComponentInChildren<game::Weapon>();
    const Vector3 muzzle =
        weapon->GetTransform().InverseTransformPoint(weapon->ProjectileSpawnPoint().Position());
    EXPECT_NEAR(front, muzzle.z, 1e-3f) << "the barrel ends where the shots leave";
    // Standing ready, the copy of the gun sits on the weapon itself and the trigger hand is on it.
    EXPECT_LT(Vector3::Distance(visual->transform.Position(), weapon->GetTransform().Position()), 0.02f);
    const engine::Transform* hand = rig->Part(game::LowerArmRight);
    const Vector3 knuckles = hand->TransformPoint({0.0f, -0.3f, 0.0f});
    EXPECT_LT(Vector3::Distance(knuckles, weapon->GetTransform().Position()), 0.2f);
    EXPECT_EQ(Renderers(rig->GetGameObject()), game::HumanoidPartCount + 1);
}

INSTANTIATE_TEST_SUITE_P(Roster, Soldiers,
                         testing::Values(SoldierCase{"Unit Skins/Rifleman", "Weapons/Rifle"},
                                         SoldierCase{"Unit Skins/Rocketeer", "Weapons/Rocket Launcher"},
                                         SoldierCase{"Unit Skins/Sniper", "Weapons/Sniper Riffle"},
                                         SoldierCase{"Unit Skins/Uzi Gunner", "Weapons/Uzi"},
                                         SoldierCase{"Unit Skins/Lazer Gunner", "Weapons/Lazer Gun"},
                                         SoldierCase{"Unit Skins/Bomber", "Weapons/Grenade Launcher"},
                                         SoldierCase{"Unit Skins/Minigunner", "Weapons/Minigun"},
                                         SoldierCase{"Unit Skins/Shotgunner", "Weapons/Shotgun"}));

TEST_F(VisualsTest, ASoldierRunsDifferentlyFromStandingAndFallsWhenDead)
{
    game::SoldierRig* rig = Soldier("Unit Skins/Rifleman", "Weapons/Rifle");
    auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
    RunFrames(30);
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    const engine::Quaternion standingTorso = rig->Part(game::Torso)->localRotation;
    const Vector3 standingGun = rig->WeaponVisual()->transform.localPosition;

    animator->SetFloat("Forward Speed", 3.0f);
    RunFrames(30);
    ASSERT_TRUE(animator->GetCurrentStateInfo().IsName("Run"));
    EXPECT_GT(Angle(*rig, game::Torso, standingTorso), 5.0f);
    EXPECT_GT(Vector3::Distance(rig->WeaponVisual()->transform.localPosition, standingGun), 0.1f)
        << "the gun is carried low while running";

    animator->SetBool("IsDead", true);
    RunFrames(120);
    EXPECT_LT(std::fabs(rig->Part(game::Torso)->Up().y), 0.45f);
    EXPECT_LT(rig->WeaponVisual()->transform.Position().y, 0.4f) << "the gun lies on the ground";
    EXPECT_TRUE(rig->CurrentPose().IsFinite());
}

TEST_F(VisualsTest, ASoldierWithoutAnAnimationSetStandsReady)
{
    GameObject* model = engine::Templates::Instantiate("Unit Skins/Rifleman");
    engine::Templates::Instantiate("Weapons/Rifle", model->transform.Find(game::UnitSkin::WeaponSlotName));
    auto* rig = model->GetComponent<game::SoldierRig>();
    RunFrames(10);
    ASSERT_TRUE(rig->IsBuilt());
    EXPECT_EQ(rig->Input().state, engine::Animator::StringToHash("Idle"));
    EXPECT_TRUE(rig->CurrentPose().IsFinite());
    EXPECT_NE(rig->WeaponVisual(), nullptr);
}

TEST_F(VisualsTest, ARosterUnitWearsItsBodyOnItsModel)
{
    game::Game::Launch();
    RunFrames(120);
    const auto& roster = game::UnitManager::UnitDataArray();
    ASSERT_FALSE(roster.empty());
    for (game::UnitSettings* entry : roster)
    {
        GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
        object->GetComponent<game::Unit>()->Init(entry, true);
    }
    RunFrames(3);
    for (GameObject* object : engine::GameObject::FindGameObjectsWithTag("Player"))
    {
        auto* rig = object->GetComponentInChildren<game::SoldierRig>();
        ASSERT_NE(rig, nullptr) << object->name;
        EXPECT_TRUE(rig->IsBuilt());
        EXPECT_NE(rig->WeaponVisual(), nullptr) << object->name;
        EXPECT_EQ(Renderers(*object), game::HumanoidPartCount + 1);
    }
}

TEST_F(VisualsTest, WithoutAWindowNothingIsBuiltAndNothingIsPosed)
{
    Application::SetPresenting(false);
    game::ZombieRig* zombie = Zombie("Zombies/Zombie Big");
    game::SoldierRig* soldier = Soldier("Unit Skins/Rifleman", "Weapons/Rifle");
    GameObject* tile = engine::Templates::Instantiate("Road Tiles/Park Trees");
    GameObject* bullet = engine::Templates::Instantiate("Projectiles/Rifle Bullet");
    const std::size_t renderers = RenderWorld::Renderers().size();
    RunFrames(60);
    EXPECT_FALSE(zombie->IsBuilt());
    EXPECT_FALSE(soldier->IsBuilt());
    EXPECT_FALSE(tile->GetComponent<game::TileScenery>()->IsBuilt());
    EXPECT_FALSE(bullet->GetComponent<game::SceneVisual>()->IsBuilt());
    EXPECT_GE(game::SceneVisual::ActiveCount(), 2) << "known, waiting for a window";
    EXPECT_EQ(zombie->GetTransform().ChildCount(), 0);
    EXPECT_EQ(renderers, 0u);
    EXPECT_TRUE(RenderWorld::Renderers().empty());
}

TEST_F(VisualsTest, TileSceneryFollowsFromWhereTheTileLiesAndDrawsNoRandomNumbers)
{
    auto layout = [](GameObject& tile)
    {
        std::vector<std::string> parts;
        for (engine::Transform* child : tile.transform.Children())
        {
            if (auto* renderer = child->GetGameObject().GetComponent<engine::MeshRenderer>())
            {
                const Vector3 p = child->localPosition;
                parts.push_back(renderer->mesh->name + " @" + std::to_string(p.x) + "," +
                                std::to_string(p.z) + " " + std::to_string(child->localRotation.y));
            }
        }
        return parts;
    };
    auto lay = [](const char* path, float z)
    {
        GameObject* tile = engine::Templates::Instantiate(path);
        tile->transform.SetPosition({0.0f, 0.0f, z});
        return tile;
    };
    engine::Random::Shared().SetSeed(77);
    GameObject* first = lay("Road Tiles/City Cars", 60.0f);
    GameObject* again = lay("Road Tiles/City Cars", 60.0f);
    GameObject* further = lay("Road Tiles/City Cars", 90.0f);
    GameObject* finish = lay("Road Tiles/Polygon Finish", 120.0f);
    RunFrames(1);
    const std::uint32_t drawn = engine::Random::Shared().NextUInt();
    engine::Random::Shared().SetSeed(77);
    EXPECT_EQ(drawn, engine::Random::Shared().NextUInt()) << "the shared stream was not touched";

    EXPECT_FALSE(layout(*first).empty());
    EXPECT_EQ(layout(*first), layout(*again));
    EXPECT_NE(layout(*first), layout(*further));
    EXPECT_NE(finish->transform.Find("Gates Arch"), nullptr);
    EXPECT_EQ(first->transform.Find("Gates Arch"), nullptr);
    EXPECT_EQ(game::TileScenery::Hash({0, 0, 30}, 1), game::TileScenery::Hash({0, 0, 30}, 1));
    EXPECT_NE(game::TileScenery::Hash({0, 0, 30}, 1), game::TileScenery::Hash({0, 0, 60}, 1));
}

TEST_F(VisualsTest, ProjectilesShowATracerARocketOrAGrenade)
{
    float x = 0.0f;
    for (const char* path :
         {"Projectiles/Rifle Bullet", "Projectiles/Lazer Bolt", "Projectiles/Rocket", "Projectiles/Grenade"})
    {
        // Far apart, so that they hit nothing (a rocket that hits is gone at once).
        GameObject* projectile =
            engine::Templates::Instantiate(path, {x += 20.0f, 50.0f, 0.0f}, engine::Quaternion::Identity());
        RunFrames(1);
        EXPECT_GE(Renderers(*projectile), 1) << path;
    }
    EXPECT_NE(engine::GameObject::Find("Rocket Flame"), nullptr);
}

TEST_F(VisualsTest, AZombiesDeathThrowsUpBloodAndGoldenCoins)
{
    GameObject* effect = engine::Templates::Instantiate("Zombies/Zombie Death Effect");
    RunFrames(2);
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems);
    ASSERT_EQ(systems.size(), 2u);
    const engine::Color blood = systems[0]->startColor;
    const engine::Color coins = systems[1]->startColor;
    EXPECT_GT(blood.r, 3.0f * blood.g) << "red";
    EXPECT_GT(coins.g, 3.0f * coins.b) << "gold";
    for (engine::ParticleSystem* system : systems)
    {
        ASSERT_GT(system->ParticleCount(), 0);
        EXPECT_GT(system->gravityModifier, 0.0f) << "they fall back down";
        EXPECT_GT(system->Particles()[0].velocity.y, 0.0f) << "after flying up";
    }

    // Handed out again by the pool, the burst plays again.
    effect->SetActive(false);
    RunFrames(60);
    effect->SetActive(true);
    RunFrames(1);
    EXPECT_GT(systems[1]->ParticleCount(), 0);
}

struct ColorCase
{
    const char* text;
    bool valid;
    engine::Color expected;
};

void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << c.text;
}

class PaletteColors : public testing::TestWithParam<ColorCase>
{
};

TEST_P(PaletteColors, ReadAsArraysOrHexAndKeepTheDefaultOtherwise)
{
    const engine::AssetData json =
        engine::AssetData::Parse(std::string(R"({"road": )") + GetParam().text + "}").value();
    engine::AssetReader reader = json.Reader("Visuals/Test");
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(game::LocationVisualSettings::ReadColor(reader, "road", color), GetParam().valid);
    EXPECT_NEAR(color.r, GetParam().expected.r, 1e-3f);
    EXPECT_NEAR(color.g, GetParam().expected.g, 1e-3f);
    EXPECT_NEAR(color.b, GetParam().expected.b, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Formats, PaletteColors,
                         testing::Values(ColorCase{"[0.1, 0.2, 0.3]", true, {0.1f, 0.2f, 0.3f, 1.0f}},
                                         ColorCase{"\"#ff8000\"", true, {1.0f, 0.502f, 0.0f, 1.0f}},
                                         ColorCase{"\"#ff80\"", false, {0.5f, 0.5f, 0.5f, 1.0f}},
                                         ColorCase{"[1.5, 0.2, 0.3]", false, {0.5f, 0.5f, 0.5f, 1.0f}},
                                         ColorCase{"[0.1, 0.2]", false, {0.5f, 0.5f, 0.5f, 1.0f}},
                                         ColorCase{"\"green\"", false, {0.5f, 0.5f, 0.5f, 1.0f}}));

TEST_F(VisualsTest, EveryLocationHasItsPaletteAndAnUnknownOneGetsTheDefaults)
{
    const auto& park = game::LocationVisualSettings::ForTile("Road Tiles/Park Trees");
    const auto& city = game::LocationVisualSettings::ForTile("Road Tiles/City Cars");
    const auto& polygon = game::LocationVisualSettings::ForTile("Road Tiles/Polygon Bunker");
    EXPECT_NE(park.road, city.road);
    EXPECT_NE(city.road, polygon.road);
    EXPECT_FALSE(city.decorations.empty());
    const game::LocationVisualSettings defaults;
    engine::Log::Capture capture;
    EXPECT_EQ(game::LocationVisualSettings::ForLocation("Moon").road, defaults.road);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Visuals/Moon"));
}

TEST(LocationVisuals, ReportAnUnknownRoadsideThingAndABadCountByField)
{
    engine::Log::Capture capture;
    const char* text = R"({"type": "LocationVisualSettings", "decorations": ["Tree", "Castle"],
                           "decorationsPerSide": 40, "carColors": ["#ff0000", 7]})";
    const engine::AssetData json = engine::AssetData::Parse(text).value();
    engine::AssetReader reader = json.Reader("Visuals/Broken");
    game::LocationVisualSettings settings;
    settings.Read(reader);
    settings.Validate(reader);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Castle"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "decorationsPerSide"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "carColors"));
    EXPECT_EQ(settings.decorationsPerSide, 5);
    ASSERT_EQ(settings.carColors.size(), 1u);
    EXPECT_EQ(settings.carColors[0], (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

} // namespace
