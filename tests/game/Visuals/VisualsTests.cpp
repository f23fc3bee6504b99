// The battle's look on the real templates and assets: soldiers and the three zombie builds carry
// their rigs and renderers, their poses follow the animator's states, the scenery of a tile follows
// from where it lies, and none of it does anything while no window presents (a battle plays out the
// same with or without it).

#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitSkin.h"
#include "Scripts/Game/Visuals/Fireball.h"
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

// The helpers assemble single characters from the real templates, and the tests drive them by
// hand: animator parameters go in, frames run, and the pose is read back from the rig's parts.
// Presenting is on throughout the fixture, since bodies, scenery and effects are built only for a
// window, and a test runs a frame or more before it looks at them. Tests that need roster units
// launch the game first, because the roster and the unit template come from it. The last tests
// read location palettes, partly from JSON written in place, and look at values and logged errors
// instead of poses.
class VisualsTest : public testing_support::GameFixture
{
protected:
    // The body's parts, the gun, the flame at its muzzle and the ring on the ground.
    static constexpr int SoldierRenderers = game::HumanoidPartCount + 3;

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
        // The controller comes from the weapon, so the gun decides which animation set a soldier
        // plays. A model that gets none is covered by ASoldierWithoutAnAnimationSetStandsReady.
        animator->SetController(weaponObject->GetComponent<game::Weapon>()->Animator());
        animator->SetFloat("Reload Time", 1.0f);
        return model->GetComponent<game::SoldierRig>();
    }

    // Counts through the whole hierarchy, so a piece that is built twice or left out shows up as a
    // wrong number.
    static int Renderers(const GameObject& object)
    {
        std::vector<engine::MeshRenderer*> found;
        object.GetComponentsInChildren(found);
        return static_cast<int>(found.size());
    }

    // The turn in degrees between a part's present rotation and one kept earlier. Both are local,
    // so a parent's movement does not count.
    static float Angle(const engine::ProceduralRig& rig, int part, const engine::Quaternion& other)
    {
        return engine::Quaternion::Angle(rig.Part(part)->localRotation, other);
    }
};

class ZombieBuilds : public VisualsTest, public testing::WithParamInterface<const char*>
{
};

// One zombie goes through idle, walking, attacking and dying in a row, so each state is entered
// from the one before it, not from a fresh copy.
TEST_P(ZombieBuilds, CarryAJointedBodyThatWalksAttacksAndLiesDownDead)
{
    game::ZombieRig* rig = Zombie(GetParam());
    ASSERT_NE(rig, nullptr);
    RunFrames(2);
    ASSERT_TRUE(rig->IsBuilt());
    EXPECT_EQ(rig->PartCount(), game::HumanoidPartCount);
    // One renderer for each body part and nothing more; the three extras in SoldierRenderers
    // belong to soldiers alone.
    EXPECT_EQ(Renderers(rig->GetGameObject()), game::HumanoidPartCount);
    EXPECT_TRUE(rig->Part(game::Hips)->GetGameObject().GetComponent<engine::MeshRenderer>()->castsBlobShadow);

    auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
    // A copy, since the rig goes on changing the part's own rotation.
    const engine::Quaternion idleThigh = rig->Part(game::UpperLegLeft)->localRotation;
    animator->SetFloat("Forward Speed", 1.5f);
    float swing = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrames(1);
        // A leg passes its idle position on each swing, so one frame could miss the movement; the
        // largest turn of the 60 frames is kept instead.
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
    // Up has length 1, so an absolute y below 0.45 means a lean of more than 63 degrees from
    // upright. Taking the absolute value accepts a fall onto the back as well as onto the face.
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
        // The index goes in before IsDead, so that it is already there when the death state is
        // entered.
        animator->SetInteger("Death Index", variant);
        animator->SetBool("IsDead", true);
        // 100 frames are about 1.67 s, shortly after the sinking starts at 1.55 s. The 20 frames
        // further down lead to 2 s, and in that time the hips must drop by more than 0.1.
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
            // x grows before it is used, so the six bodies lie at 3, 6 and so on up to 18, clear
            // of each other.
            game::ZombieRig* rig = Zombie(path, {x += 3.0f, 0.0f, 0.0f});
            auto* animator = rig->GetGameObject().GetComponent<engine::Animator>();
            animator->SetInteger("Death Index", variant);
            animator->SetBool("IsDead", true);
            // Gives the rig time to build its body and take up the death before its parts are
            // read.
            RunFrames(2);
            float lowest = rig->Part(game::Hips)->Position().y;
            // Until the body starts sinking, 1.55 s into the death.
            while (rig->Input().stateSeconds < 1.5f)
            {
                RunFrames(1);
                // The minimum is kept over the whole fall, so a dip into the ground on the way
                // down counts even if the body comes to rest above it.
                lowest = std::min(lowest, rig->Part(game::Hips)->Position().y);
            }
            EXPECT_GT(lowest, 0.05f) << path << ", death " << variant;
        }
    }
}

TEST_F(VisualsTest, AHitZombieFlinchesAndFlashesBrightForAMoment)
{
    game::ZombieRig* rig = Zombie("Zombies/Zombie Medium");
    auto* zombie = rig->GetGameObject().GetComponent<game::Zombie>();
    // The helper switched the zombie's own behaviour off, so its stats are set by hand before it
    // takes damage.
    zombie->UpdateStats(1);
    RunFrames(30);
    const engine::Quaternion torso = rig->Part(game::Torso)->localRotation;
    auto* renderer = rig->Part(game::Torso)->GetGameObject().GetComponent<engine::MeshRenderer>();
    zombie->Damage(1.0f);
    RunFrames(2);
    // The smallest of the three channels has to pass 1.1, so raising red alone would fail.
    EXPECT_GT(std::min({renderer->tint.r, renderer->tint.g, renderer->tint.b}), 1.1f)
        << "brighter, not redder: the skin keeps reading as a zombie's";
    EXPECT_GT(Angle(*rig, game::Torso, torso), 5.0f) << "thrown back";
    RunFrames(30);
    // An exact comparison: the tint has to return to white completely, not just come near it.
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
    // The three builds stand at the origin, so the world height of the head measures the size of
    // the build.
    const float small = rigs[0]->Part(game::Head)->Position().y;
    const float medium = rigs[1]->Part(game::Head)->Position().y;
    const float big = rigs[2]->Part(game::Head)->Position().y;
    EXPECT_LT(small, medium);
    EXPECT_LT(medium, big);

    // These copies share one template and one spot, so differences in outfit can come only from
    // how each copy picks its own.
    for (int i = 0; i < 8; ++i)
    {
        Zombie("Zombies/Zombie Medium");
    }
    RunFrames(1);
    std::vector<int> outfits;
    // The search by tag also finds the three builds from above, so their outfits count along with
    // those of the eight copies.
    for (GameObject* object : engine::GameObject::FindGameObjectsWithTag("Enemy"))
    {
        outfits.push_back(object->GetComponent<game::ZombieRig>()->Outfit());
    }
    std::sort(outfits.begin(), outfits.end());
    // std::unique drops only equal neighbours, hence the sort before it; the distance to its
    // result is the number of different outfits. Outfits 2, 0, 2, 1 are sorted to 0, 1, 2, 2 and
    // give 3.
    EXPECT_GE(std::unique(outfits.begin(), outfits.end()) - outfits.begin(), 3);
}

// Pairs a skin template with the weapon template put into its hands. The members point at string
// literals, which outlive the test parameters.
struct SoldierCase
{
    const char* skin;
    const char* weapon;
};

// gtest finds this function through the argument's namespace and prints the case with it;
// otherwise a failure would show the struct as raw bytes.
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
    // Far behind any real vertex, so the first one replaces it.
    float front = -1e9f;
    for (const auto& vertex : gun.vertices)
    {
        front = std::max(front, vertex.position.z);
    }
    auto* weapon = rig->GetGameObject().GetComponentInChildren<game::Weapon>();
    // The spawn point is brought into the weapon's own space, because the gun's vertices are local
    // too and its barrel runs along z.
    const Vector3 muzzle =
        weapon->GetTransform().InverseTransformPoint(weapon->ProjectileSpawnPoint().Position());
    EXPECT_NEAR(front, muzzle.z, 1e-3f) << "the barrel ends where the shots leave";
    // Standing ready, the copy of the gun sits on the weapon itself and the trigger hand is on it.
    EXPECT_LT(Vector3::Distance(visual->transform.Position(), weapon->GetTransform().Position()), 0.02f);
    const engine::Transform* hand = rig->Part(game::LowerArmRight);
    // The hand is taken as the end of the lower arm: a point 0.3 down its own y axis, turned into
    // world space for the distance.
    const Vector3 knuckles = hand->TransformPoint({0.0f, -0.3f, 0.0f});
    EXPECT_LT(Vector3::Distance(knuckles, weapon->GetTransform().Position()), 0.2f);
    EXPECT_EQ(Renderers(rig->GetGameObject()), SoldierRenderers);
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
    // Both standing values are copies, so they keep the idle pose while the rig moves on to
    // running.
    const engine::Quaternion standingTorso = rig->Part(game::Torso)->localRotation;
    // The gun's local position, so a shift of the whole soldier would not pass for a different way
    // of carrying it.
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

TEST_F(VisualsTest, ASoldierStandsInASoftRingOfTheSquadsColourThatFadesWhenHeFalls)
{
    // The unit template and the roster entry used below come from the launched game.
    game::Game::Launch();
    RunFrames(120);
    GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
    auto* unit = object->GetComponent<game::Unit>();
    unit->Init(game::UnitManager::UnitDataArray().front(), true);
    RunFrames(3);
    auto* rig = object->GetComponentInChildren<game::SoldierRig>();
    ASSERT_NE(rig, nullptr);
    engine::MeshRenderer* ring = rig->TeamRing();
    ASSERT_NE(ring, nullptr);
    // Measured from the unit's own height, so the check does not depend on where the unit stands.
    const float lift = ring->GetTransform().Position().y - object->transform.Position().y;
    EXPECT_GT(lift, 0.01f) << "off the road, so the two never fight for depth";
    EXPECT_LT(lift, 0.1f) << "and still on the ground";
    EXPECT_GT(ring->tint.a, 0.5f);
    EXPECT_LT(ring->tint.a, 1.0f) << "translucent: blended over the road";
    float widest = 0.0f;
    for (const engine::MeshVertex& vertex : ring->mesh->vertices)
    {
        EXPECT_EQ(vertex.position.y, 0.0f) << "flat";
        EXPECT_GT(vertex.normal.y, 0.99f) << "facing up";
        // The distance from the ring's centre within the ground plane; the largest one is its
        // outer radius.
        widest = std::max(widest, Vector3{vertex.position.x, 0.0f, vertex.position.z}.Magnitude());
    }
    EXPECT_GT(widest, 0.5f) << "wider than the soldier's feet";

    // More than a soldier's health by far, so one blow kills and the fade starts from a known
    // frame.
    unit->Damage(1e9f);
    ASSERT_TRUE(unit->IsDead());
    // After 10 frames, a sixth of a second, some of the ring must still show; after 50, about 0.83
    // s, its alpha must be exactly 0.
    RunFrames(10);
    EXPECT_GT(ring->tint.a, 0.0f) << "fading, not snapped off";
    RunFrames(40);
    EXPECT_EQ(ring->tint.a, 0.0f) << "the fallen stand in no ring";
}

TEST_F(VisualsTest, TheSquadsColourIsOnEverySoldierAndOnNoZombieOrRoadside)
{
    game::Game::Launch();
    RunFrames(120);
    for (game::UnitSettings* entry : game::UnitManager::UnitDataArray())
    {
        GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
        object->GetComponent<game::Unit>()->Init(entry, true);
    }
    float x = 0.0f;
    for (const char* path : {"Zombies/Zombie Small", "Zombies/Zombie Medium", "Zombies/Zombie Big"})
    {
        for (int copy = 0; copy < 8; ++copy)
        {
            // The zombies stand 2 apart at z -20, away from the soldiers, who are left where they
            // were created, and from the tiles, which start at z 130.
            Zombie(path, {x += 2.0f, 0.0f, -20.0f});
        }
    }
    float z = 100.0f;
    for (const char* location : {"Park", "City", "Polygon"})
    {
        for (const char* kind :
             {"Straight", "Trees", "Benches", "Finish", "Cars", "Crossing", "Barrels", "Bunker"})
        {
            // Not every location needs to have every kind of tile, so each combination is tried
            // and those without a registered template are passed over.
            const std::string path = std::string("Road Tiles/") + location + " " + kind;
            if (engine::Templates::IsRegistered(path))
            {
                engine::Templates::Instantiate(path)->transform.SetPosition({0.0f, 0.0f, z += 30.0f});
            }
        }
    }
    RunFrames(3);

    const engine::Color team = game::SoldierRig::TeamColor;
    // Works on vertex colours alone, so it finds the colour wherever it was put on a mesh,
    // whatever tint the renderer has at the moment.
    auto teamColoured = [&](const engine::Mesh& mesh)
    {
        int found = 0;
        for (const engine::MeshVertex& vertex : mesh.vertices)
        {
            const float dr = vertex.color.r - team.r;
            const float dg = vertex.color.g - team.g;
            const float db = vertex.color.b - team.b;
            // Within 0.3 of the team colour as a distance in RGB, compared squared to spare the
            // root. Differences of 0.1, 0.2 and 0.1 add up to 0.06, below 0.09, and count; three
            // of 0.2 add up to 0.12 and do not.
            found += dr * dr + dg * dg + db * db < 0.3f * 0.3f ? 1 : 0;
        }
        return found;
    };
    std::vector<const game::SoldierRig*> soldiers;
    std::vector<int> worn;
    int others = 0;
    for (const engine::MeshRenderer* renderer : RenderWorld::Renderers())
    {
        // Body parts, gun, flame and ring hang below the rig, so the owner is looked for upwards.
        // Null means that a zombie or a piece of the road drew this.
        const auto* rig = renderer->GetGameObject().GetComponentInParent<game::SoldierRig>();
        const int found = teamColoured(*renderer->mesh);
        if (!rig)
        {
            ++others;
            EXPECT_EQ(found, 0) << renderer->mesh->name << " wears the squad's colour";
            continue;
        }
        // soldiers and worn run in parallel: the same index in both belongs to one rig, so a new
        // rig has to be added to both together.
        auto at = std::find(soldiers.begin(), soldiers.end(), rig);
        if (at == soldiers.end())
        {
            soldiers.push_back(rig);
            worn.push_back(0);
            // push_back may move the list's storage and leave the old iterator dangling, so it is
            // taken anew.
            at = soldiers.end() - 1;
        }
        // Not counting the ring: the colour is on the body itself.
        if (renderer != rig->TeamRing())
        {
            worn[static_cast<std::size_t>(at - soldiers.begin())] += found;
        }
    }
    // A rig enters the list only through one of its renderers, so this also tells that the
    // soldiers were drawn at all.
    EXPECT_GE(soldiers.size(), game::UnitManager::UnitDataArray().size());
    EXPECT_GT(others, 100) << "zombies and roadside were drawn";
    for (std::size_t i = 0; i < soldiers.size(); ++i)
    {
        EXPECT_GT(worn[i], 0) << soldiers[i]->look << " wears no squad colour";
    }
}

TEST_F(VisualsTest, AFiringSoldiersMuzzleFlashesOnlyJustAfterEachShot)
{
    game::SoldierRig* rig = Soldier("Unit Skins/Uzi Gunner", "Weapons/Uzi");
    auto* weapon = rig->GetGameObject().GetComponentInChildren<game::Weapon>();
    // Unit::Init does not run for this soldier, so the weapon gets its characteristics by hand
    // before it fires.
    weapon->UpdateWeaponCharacteristics(1.0f, 0.25f, 1.0f, 0.0f);
    RunFrames(5);
    engine::MeshRenderer* flash = rig->MuzzleFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->tint.a, 0.0f) << "no shot, no flame";

    weapon->FireTrigger(true);
    int lit = 0;
    int dark = 0;
    for (int frame = 0; frame < 90; ++frame)
    {
        RunFrames(1);
        if (flash->tint.a > 0.0f)
        {
            ++lit;
            EXPECT_LT(Vector3::Distance(flash->GetTransform().Position(),
                                        weapon->ProjectileSpawnPoint().Position()),
                      0.15f)
                << "at the muzzle";
        }
        else
        {
            ++dark;
        }
    }
    // Several shots are needed, or the counts of lit and dark frames would say nothing about what
    // happens between two of them.
    EXPECT_GT(weapon->CurrentShotCount(), 2) << "it fired";
    EXPECT_GE(lit, 2);
    // lit and dark add up to the 90 frames of the loop, so this holds up to 29 lit frames and
    // fails from 30 on.
    EXPECT_GT(dark, 2 * lit) << "a flash is a moment, not a torch";
    weapon->FireTrigger(false);
    // Half a second with the trigger released, enough for the last flash to run out.
    RunFrames(30);
    EXPECT_EQ(flash->tint.a, 0.0f);
}

TEST_F(VisualsTest, ASoldierWithoutAnAnimationSetStandsReady)
{
    // Put together by hand, because the Soldier helper would give the animator the weapon's
    // controller.
    GameObject* model = engine::Templates::Instantiate("Unit Skins/Rifleman");
    engine::Templates::Instantiate("Weapons/Rifle", model->transform.Find(game::UnitSkin::WeaponSlotName));
    auto* rig = model->GetComponent<game::SoldierRig>();
    RunFrames(10);
    ASSERT_TRUE(rig->IsBuilt());
    // Without a controller the rig's input still has to name a state, and Idle is the one
    // expected. States are held as hashes, so the name is hashed for the comparison.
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
        // Units are set up through Init here, not by the Soldier helper, so this covers how the
        // unit itself joins model, weapon and rig.
        object->GetComponent<game::Unit>()->Init(entry, true);
    }
    RunFrames(3);
    for (GameObject* object : engine::GameObject::FindGameObjectsWithTag("Player"))
    {
        auto* rig = object->GetComponentInChildren<game::SoldierRig>();
        ASSERT_NE(rig, nullptr) << object->name;
        EXPECT_TRUE(rig->IsBuilt());
        EXPECT_NE(rig->WeaponVisual(), nullptr) << object->name;
        // Counted from the unit's root, so something drawn outside the model would be noticed too.
        EXPECT_EQ(Renderers(*object), SoldierRenderers);
    }
}

TEST_F(VisualsTest, WithoutAWindowNothingIsBuiltAndNothingIsPosed)
{
    // Undoes the fixture's setting before the first template is instantiated, so these objects do
    // not meet a window at any time.
    Application::SetPresenting(false);
    game::ZombieRig* zombie = Zombie("Zombies/Zombie Big");
    game::SoldierRig* soldier = Soldier("Unit Skins/Rifleman", "Weapons/Rifle");
    GameObject* tile = engine::Templates::Instantiate("Road Tiles/Park Trees");
    GameObject* bullet = engine::Templates::Instantiate("Projectiles/Rifle Bullet");
    // Read before a frame has run and checked again after 60: neither creating the objects nor
    // updating them may add a renderer.
    const std::size_t renderers = RenderWorld::Renderers().size();
    RunFrames(60);
    EXPECT_FALSE(zombie->IsBuilt());
    EXPECT_FALSE(soldier->IsBuilt());
    EXPECT_FALSE(tile->GetComponent<game::TileScenery>()->IsBuilt());
    EXPECT_FALSE(bullet->GetComponent<game::SceneVisual>()->IsBuilt());
    EXPECT_GE(game::SceneVisual::ActiveCount(), 2) << "known, waiting for a window";
    // The body parts are absent altogether, not just built and hidden.
    EXPECT_EQ(zombie->GetTransform().ChildCount(), 0);
    EXPECT_EQ(renderers, 0u);
    EXPECT_TRUE(RenderWorld::Renderers().empty());
}

TEST_F(VisualsTest, TileSceneryFollowsFromWhereTheTileLiesAndDrawsNoRandomNumbers)
{
    // Turns a tile's drawn children into text: mesh name, x and z, and the y component of the
    // rotation. Two layouts then compare with one equality, and a failure can be read. Positions
    // are local, so tiles lying in different places remain comparable.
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
    // The first number after seeding with 77, unless laying the tiles has used some up. In that
    // case it would come from later in the stream and would not match the first number after
    // seeding again.
    const std::uint32_t drawn = engine::Random::Shared().NextUInt();
    engine::Random::Shared().SetSeed(77);
    EXPECT_EQ(drawn, engine::Random::Shared().NextUInt()) << "the shared stream was not touched";

    EXPECT_FALSE(layout(*first).empty());
    EXPECT_EQ(layout(*first), layout(*again));
    // The same template 30 further along the road has to differ, so the layout depends on the
    // position and not just on the kind of tile.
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
    // What follows relies on the order of the systems: blood first, coins second.
    ASSERT_EQ(systems.size(), 2u);
    const engine::Color blood = systems[0]->startColor;
    const engine::Color coins = systems[1]->startColor;
    // The colours are checked by the ratio of two channels, which leaves room to tune the exact
    // shades.
    EXPECT_GT(blood.r, 3.0f * blood.g) << "red";
    EXPECT_GT(coins.g, 3.0f * coins.b) << "gold";
    for (engine::ParticleSystem* system : systems)
    {
        // Fatal on failure, because the first particle is read below and an empty system has none.
        ASSERT_GT(system->ParticleCount(), 0);
        EXPECT_GT(system->gravityModifier, 0.0f) << "they fall back down";
        EXPECT_GT(system->Particles()[0].velocity.y, 0.0f) << "after flying up";
    }

    // Handed out again by the pool, the burst plays again.
    effect->SetActive(false);
    // A second spent inactive before the reuse, so that the effect does not come back straight
    // from its first burst.
    RunFrames(60);
    effect->SetActive(true);
    RunFrames(1);
    EXPECT_GT(systems[1]->ParticleCount(), 0);
}

class Blasts : public VisualsTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(Blasts, SwellIntoFlameThrowDebrisThatLandsAndPlayAgainWhenReused)
{
    GameObject* blast =
        engine::Templates::Instantiate(GetParam(), {0.0f, 0.6f, 0.0f}, engine::Quaternion::Identity());
    auto* fireball = blast->GetComponent<game::Fireball>();
    ASSERT_NE(fireball, nullptr);
    RunFrames(1);
    ASSERT_TRUE(fireball->IsBuilt());
    // Lifetime and radius are read from the blast itself, so the same checks fit a small explosion
    // and a large one.
    const float life = fireball->seconds;
    auto renderer = [&](int part) { return fireball->PartRenderer(part); };
    auto scale = [&](int part) { return renderer(part)->GetTransform().LossyScale().x; };
    // The size after a single frame, which the swelling is measured against.
    const float firstFlame = scale(game::Fireball::Flame);
    EXPECT_GT(renderer(game::Fireball::Core)->tint.a, 0.0f) << "the flash is there at once";

    // A quarter of the blast's life in frames, at least one so that even a very short blast moves
    // on. A life of 2 s gives 2 * 60 * 0.25 = 30 frames.
    const int step = std::max(1, static_cast<int>(life * 60.0f * 0.25f));
    RunFrames(step);
    EXPECT_GT(scale(game::Fireball::Flame), firstFlame * 1.5f) << "the flame swells";
    EXPECT_GT(scale(game::Fireball::Flame), fireball->radius * 0.8f);
    float highest = 0.0f;
    for (int chunk = 0; chunk < game::Fireball::DebrisCount; ++chunk)
    {
        const Vector3 at = renderer(game::Fireball::FirstChunk + chunk)->GetTransform().Position();
        highest = std::max(highest, at.y);
        // The blast was created above the origin, so the length of x and z is the chunk's distance
        // from its centre along the ground.
        EXPECT_GT((Vector3{at.x, 0.0f, at.z}).Magnitude(), fireball->radius * 0.3f) << "thrown out";
    }
    // 0.6 is the height the blast was created at, so the highest chunk must have risen by 0.3 of
    // the radius.
    EXPECT_GT(highest, 0.6f + fireball->radius * 0.3f) << "and up";
    const float smokeEarly = renderer(game::Fireball::Smoke)->GetTransform().Position().y;

    // Two more quarters bring the blast to about three quarters of its life: the flash must be
    // over while flame and smoke can still be compared.
    RunFrames(step * 2);
    EXPECT_EQ(renderer(game::Fireball::Core)->tint.a, 0.0f) << "the flash is over";
    EXPECT_GT(renderer(game::Fireball::Smoke)->GetTransform().Position().y, smokeEarly) << "smoke rises";
    EXPECT_LT(renderer(game::Fireball::Flame)->tint.a, 1.0f) << "the flame fades";
    for (int chunk = 0; chunk < game::Fireball::DebrisCount; ++chunk)
    {
        EXPECT_GE(renderer(game::Fireball::FirstChunk + chunk)->GetTransform().Position().y, 0.04f)
            << "debris lands on the ground, not in it";
    }

    // Handed out again (a pool), or made anew, it plays from the flash.
    blast->SetActive(false);
    RunFrames(1);
    blast->SetActive(true);
    RunFrames(1);
    // One frame is about 0.017 s, so an age below 0.05 shows that the clock started again when the
    // object was switched back on.
    EXPECT_LT(fireball->Age(), 0.05f);
    EXPECT_GT(renderer(game::Fireball::Core)->tint.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Templates, Blasts,
                         testing::Values("Effects/Explosion",
                                         "Abilities Settings/Ability Templates/Nuke Blast",
                                         "Abilities Settings/Ability Templates/Carpet Blast"));

// A JSON value as text, whether it should be accepted, and the colour held afterwards. For a
// rejected text the expected colour is the grey that the test starts from.
struct ColorCase
{
    const char* text;
    bool valid;
    engine::Color expected;
};

// Lets gtest name a failing case by its JSON text.
void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << c.text;
}

class PaletteColors : public testing::TestWithParam<ColorCase>
{
};

TEST_P(PaletteColors, ReadAsArraysOrHexAndKeepTheDefaultOtherwise)
{
    // The text goes into the object as it is, so a string case has to bring its own quotes, while
    // an array goes in bare.
    const engine::AssetData json =
        engine::AssetData::Parse(std::string(R"({"road": )") + GetParam().text + "}").value();
    engine::AssetReader reader = json.Reader("Visuals/Test");
    // A grey that none of the accepted cases contains, so a value that was left alone can be told
    // from one that was read.
    engine::Color color{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(game::LocationVisualSettings::ReadColor(reader, "road", color), GetParam().valid);
    // The tolerance covers the rounding of hex digits: 80 in hex is 128, and 128 / 255 is 0.50196,
    // written as 0.502 in the cases.
    EXPECT_NEAR(color.r, GetParam().expected.r, 1e-3f);
    EXPECT_NEAR(color.g, GetParam().expected.g, 1e-3f);
    EXPECT_NEAR(color.b, GetParam().expected.b, 1e-3f);
}

// The rejected cases are a hex colour with four digits, a component above 1, an array of two and a
// colour name.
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
    // Starts after the three known palettes have been asked for, so the error found below comes
    // from the unknown location.
    engine::Log::Capture capture;
    EXPECT_EQ(game::LocationVisualSettings::ForLocation("Moon").road, defaults.road);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Visuals/Moon"));
}

// A plain TEST without the fixture: the settings are read from text in place and need no world.
TEST(LocationVisuals, ReportAnUnknownRoadsideThingAndABadCountByField)
{
    engine::Log::Capture capture;
    const char* text = R"({"type": "LocationVisualSettings", "decorations": ["Tree", "Castle"],
                           "decorationsPerSide": 40, "carColors": ["#ff0000", 7]})";
    const engine::AssetData json = engine::AssetData::Parse(text).value();
    engine::AssetReader reader = json.Reader("Visuals/Broken");
    game::LocationVisualSettings settings;
    // Both steps run before the checks, as it does not matter here which of the two reports a
    // field.
    settings.Read(reader);
    settings.Validate(reader);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Castle"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "decorationsPerSide"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "carColors"));
    // The 40 from the text is reported and not kept; the count ends up at 5.
    EXPECT_EQ(settings.decorationsPerSide, 5);
    // The 7 is dropped while the good entry before it stays, so one bad element does not cost the
    // whole list.
    ASSERT_EQ(settings.carColors.size(), 1u);
    EXPECT_EQ(settings.carColors[0], (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

} // namespace
