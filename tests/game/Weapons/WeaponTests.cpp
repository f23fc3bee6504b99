// The weapons' fire-and-reload cycle, spread, the ballistic launch and the rocket arc.
#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Weapons/LaunchData.h"
#include "Scripts/Game/Weapons/Projectiles/Rocket.h"
#include "Scripts/Game/Weapons/RocketLauncher.h"
#include "Scripts/Game/Weapons/Shotgun.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"
#include "support/TestZombie.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace
{

using game::Weapon;
using testing_support::GameFixture;
using testing_support::PrintTo;

class Weapons : public GameFixture
{
};

// Exact binary fractions, so timer sums land on the thresholds without rounding.
constexpr float Step = 0.25f;

// Uses EXPECT because the ASSERT macros need a function returning void. On a missing template or
// component it records the failure and returns null.
template <class T> T* MakeWeapon(const char* templatePath)
{
    engine::GameObject* object = engine::Templates::Instantiate(templatePath);
    EXPECT_NE(object, nullptr);
    T* weapon = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(weapon, nullptr);
    return weapon;
}

// Records in which shooting pass each shot and reload report came. Pass 1 is the one run by the
// press; pass n + 1 runs in the n-th frame after it.
class CycleRecorder
{
public:
    // Both events are bound to this object's address, so a recorder must stay where it was built
    // and must not be copied while subscribed. The weapon is held by reference and has to outlive
    // it.
    explicit CycleRecorder(Weapon& watched)
        : weapon(watched), firing(watched.onFire.Add<&CycleRecorder::HandleFire>(this)),
          reloading(watched.onReload.Add<&CycleRecorder::HandleReload>(this))
    {
    }
    void HandleFire() { shots.push_back(pass); }
    void HandleReload(float progress)
    {
        reloadPasses.push_back(pass);
        reloadProgress.push_back(progress);
    }
    // Presses and runs `frames` frames; pass counts on from the last press.
    void Press(int frames)
    {
        // Set before the trigger, because FireTrigger runs the first pass before it returns and a
        // shot in that pass must be recorded as 1.
        pass = 1;
        weapon.FireTrigger(true);
        Run(frames);
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // Counted before the frame, so events raised during the frame carry the number of the
            // pass that raised them.
            ++pass;
            engine::World::Frame(Step);
        }
    }
    Weapon& weapon;
    engine::Subscription firing;
    engine::Subscription reloading;
    int pass = 0;
    std::vector<int> shots;
    std::vector<int> reloadPasses;
    std::vector<float> reloadProgress;
};

class WeaponCycle : public GameFixture
{
protected:
    // Sets up three shots, a 0.5 s shot interval, a 1 s reload and no spread. With frames of 0.25
    // s a shot is due every second pass and the reload takes four steps.
    void SetUp() override
    {
        GameFixture::SetUp();
        weapon = MakeWeapon<Weapon>("Weapons/Rifle");
        weapon->shotCount = 3;
        weapon->UpdateWeaponCharacteristics(1.0f, 0.5f, 1.0f, 0.0f);
        // The first frame sets the frame time the press's own pass counts.
        engine::World::Frame(Step);
    }
    Weapon* weapon = nullptr;
};

TEST_F(WeaponCycle, AMagazineIsFiredThenOnePassEntersTheReloadWhichRunsForTheReloadTime)
{
    CycleRecorder recorder(*weapon);
    // Twelve frames after the press cover passes 1 to 13, just enough to see the first shot of the
    // refilled magazine.
    recorder.Press(12);
    // A shot every second pass (0.25 + 0.25 reaches 0.5), pass 7 enters the reload, passes 8-11
    // count it and the refilled magazine fires again two passes later.
    EXPECT_EQ(recorder.shots, (std::vector<int>{2, 4, 6, 13}));
    EXPECT_EQ(recorder.reloadPasses, (std::vector<int>{8, 9, 10, 11}));
    // Each report runs one step ahead of the time counted so far: pass 8 has counted 0.25 s and
    // reports 0.5, and pass 11 reaches the full 1 s and reports 1.25. A report of 1.0 therefore
    // does not yet mean the reload is over.
    const std::vector<float> expected{0.5f, 0.75f, 1.0f, 1.25f};
    // Stops the test on a wrong number of reports, so the loop cannot index past the end of the
    // recorded values.
    ASSERT_EQ(recorder.reloadProgress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(recorder.reloadProgress[i], expected[i]) << "report " << i;
    }
    EXPECT_FALSE(weapon->IsReloading());
}

TEST_F(WeaponCycle, APressedTriggerPressedAgainStartsNoSecondRoutineAndAnUnpressedReleaseDoesNothing)
{
    // A release with no press before it; the shots expected below show that it leaves the cycle
    // unchanged.
    weapon->FireTrigger(false);
    CycleRecorder recorder(*weapon);
    // Set by hand because this test needs two presses in a row, while Press makes one and then
    // runs frames. Five frames after them end at pass 6, the pass of the third shot.
    recorder.pass = 1;
    weapon->FireTrigger(true);
    weapon->FireTrigger(true);
    recorder.Run(5);
    // The same passes as after a single press; a second routine running beside the first would
    // disturb this rhythm.
    EXPECT_EQ(recorder.shots, (std::vector<int>{2, 4, 6}));
}

TEST_F(WeaponCycle, ReleasingFreezesTheReloadAndTheNextPressContinuesIt)
{
    CycleRecorder recorder(*weapon);
    recorder.Press(8); // passes 1-9: three shots, reload entered, two reload passes (0.5 s)
    weapon->FireTrigger(false);
    // Twenty frames are 5 s, five times the reload time, yet no report may be added while the
    // trigger is up.
    recorder.Run(20);
    ASSERT_EQ(recorder.reloadProgress.size(), 2u);
    EXPECT_TRUE(weapon->IsReloading());
    recorder.Press(1); // the press's pass counts 0.75 s, the next completes the reload
    ASSERT_EQ(recorder.reloadProgress.size(), 4u);
    // The reports go on from 0.75 to 1.0; a reload started afresh would report 0.5 again.
    EXPECT_FLOAT_EQ(recorder.reloadProgress[2], 1.0f);
    EXPECT_FLOAT_EQ(recorder.reloadProgress[3], 1.25f);
    EXPECT_FALSE(weapon->IsReloading());
}

TEST_F(WeaponCycle, AShotIntervalReachedBeforeTheReleaseFiresInTheFirstPassAfterThePress)
{
    CycleRecorder recorder(*weapon);
    recorder.Press(0); // one pass: 0.25 of 0.5
    weapon->FireTrigger(false);
    engine::World::Frame(Step);
    // The 0.25 s counted by the first press survives the release, so the pass run by this press
    // finds the 0.5 s interval reached and fires. A timer starting from zero would need one more
    // pass.
    recorder.Press(0);
    // The single entry also shows that the first press fired nothing. Its value is 1 because Press
    // restarts the numbering.
    EXPECT_EQ(recorder.shots, (std::vector<int>{1}));
}

TEST_F(Weapons, AShotgunShotLaunchesEveryPelletUnderOneNotification)
{
    auto* shotgun = MakeWeapon<game::Shotgun>("Weapons/Shotgun");
    shotgun->shotBulletCount = 4;
    // The zero interval lets the press below fire without running a frame.
    shotgun->UpdateWeaponCharacteristics(1.0f, 0.0f, 1.0f, 3.0f);
    int fired = 0;
    // The event takes a member function and an object to call it on, so the counter is a small
    // struct that writes through a pointer to the local total.
    struct Counter
    {
        int* count;
        void HandleFire() { ++*count; }
    } counter{&fired};
    engine::Subscription firing = shotgun->onFire.Add<&Counter::HandleFire>(&counter);
    shotgun->FireTrigger(true);
    shotgun->FireTrigger(false);
    // The shotgun outlives this local counter, so the handler is taken off before the counter goes
    // out of scope.
    shotgun->onFire.Remove<&Counter::HandleFire>(&counter);
    EXPECT_EQ(fired, 1);
    // All four pellets are out at the same moment, so none can be reused and the pool has to hold
    // four.
    EXPECT_EQ(game::PoolingManager::PooledCount(shotgun->ProjectilePrefab()), 4);
}

// Spread: every projectile leaves within the angles drawn for it, and a spread is really drawn.
class WeaponSpread : public GameFixture, public ::testing::WithParamInterface<float>
{
};

// The parameter is the spread in degrees. The test takes the widest angle over 200 shots and holds
// it between two bounds: for a spread of 4 it must be above 2 and at most 8.05.
TEST_P(WeaponSpread, ProjectilesLeaveWithinTheSpreadAroundTheAimDirection)
{
    const float inaccuracy = GetParam();
    Weapon* weapon = MakeWeapon<Weapon>("Weapons/Uzi");
    // More than the 200 shots fired below, so the magazine never runs out and every press launches
    // a projectile.
    weapon->shotCount = 1000;
    weapon->UpdateWeaponCharacteristics(1.0f, 0.0f, 1.0f, inaccuracy);
    // Placed at a height of 3 so that the aim has a pitch to check as well as a heading.
    auto* zombie = testing_support::MakeTestZombie("Target", {0.0f, 3.0f, 12.0f});
    weapon->SetTarget(zombie);
    const engine::Vector3 muzzle = weapon->ProjectileSpawnPoint().Position();
    // Heading from the muzzle, pitch from the direction to the target.
    const engine::Vector3 toTarget = (zombie->Position() - muzzle).Normalized();
    const engine::Vector3 heading = weapon->ProjectileSpawnPoint().Forward();
    // Takes x and z from the muzzle's forward direction and y from the direction to the target,
    // then restores unit length, which the dot product below needs to give a cosine.
    const engine::Vector3 aim = engine::Vector3{heading.x, toTarget.y, heading.z}.Normalized();
    float widest = 0.0f;
    for (int shot = 0; shot < 200; ++shot)
    {
        // With a zero interval each press and release fires one shot, and since no frame runs in
        // the loop, the muzzle, the target and the aim computed above stay valid throughout.
        weapon->FireTrigger(true);
        weapon->FireTrigger(false);
        game::Projectile* projectile = weapon->CurrentProjectile();
        ASSERT_NE(projectile, nullptr);
        // Rounding can carry the dot product of two unit vectors just past 1, where acos returns
        // NaN; the clamp prevents that.
        const float cosine = engine::Mathf::Clamp(
            engine::Vector3::Dot(projectile->GetTransform().Forward(), aim), -1.0f, 1.0f);
        widest = std::max(widest, std::acos(cosine) * engine::Mathf::Rad2Deg);
    }
    // Half of a, all of b, half of c: never more than twice the spread away from the aim.
    EXPECT_LE(widest, 2.0f * inaccuracy + 0.05f);
    // Zero spread has no lower bound to meet; there the 0.05 degrees above only absorbs the
    // rounding of acos near 1.
    if (inaccuracy > 0.0f)
    {
        EXPECT_GT(widest, 0.5f * inaccuracy);
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, WeaponSpread, ::testing::Values(0.0f, 4.0f, 20.0f));

// The ballistic launch, and the rocket launcher's arc, which must be finite for any aim point.
struct ArcCase
{
    // Serves both as the failure message and, with spaces replaced, as the test's name, so it must
    // be unique among the cases.
    const char* name;
    engine::Vector3 target;
};

class RocketArc : public GameFixture, public ::testing::WithParamInterface<ArcCase>
{
};

TEST_F(Weapons, TheLaunchComputationLiftsToTheHeightAndLandsOnTheTarget)
{
    // Rising 5 units against 9.81 needs sqrt(2 * 9.81 * 5), about 9.90 upwards, and takes 1.01 s.
    // The target is level with the start, so the fall takes as long, 2.019 s in all, and 10 units
    // in that time make 4.95 along x.
    const game::LaunchData data = game::LaunchData::CalculateLaunchData({0, 0, 0}, {10, 0, 0}, 5.0f, -9.81f);
    EXPECT_NEAR(data.TimeToTarget, 2.019f, 0.001f);
    EXPECT_NEAR(data.InitialVelocity.x, 4.95f, 0.01f);
    EXPECT_NEAR(data.InitialVelocity.y, 9.90f, 0.01f);
    EXPECT_FLOAT_EQ(data.InitialVelocity.z, 0.0f);
}

TEST_F(Weapons, ARocketLauncherUsesTheMeanHeightAtHalfItsRange)
{
    auto* launcher = MakeWeapon<game::RocketLauncher>("Weapons/Rocket Launcher");
    const engine::Vector3 origin{1, 2, 3};
    // The offset from an origin away from zero shows that the height follows the distance between
    // the points, not the position of the target.
    const float height =
        launcher->ArcHeight(origin, origin + engine::Vector3{0, 0, launcher->Range() * 0.5f});
    EXPECT_NEAR(height, (launcher->maxHeight + launcher->minHeight) * 0.5f, 1e-4f);
}

TEST_P(RocketArc, TheRocketFliesAFiniteArcThatComesDownOnTheAimPoint)
{
    const ArcCase& arc = GetParam();
    auto* launcher = MakeWeapon<game::RocketLauncher>("Weapons/Rocket Launcher");
    launcher->UpdateWeaponCharacteristics(5.0f, 0.0f, 1.0f, 0.0f);
    auto* zombie = testing_support::MakeTestZombie("Target", arc.target);
    launcher->SetTarget(zombie);
    // The zero interval launches the rocket during the press. No frame runs afterwards, so the
    // launch data and the rocket's position are both read as they were at launch.
    launcher->FireTrigger(true);
    launcher->FireTrigger(false);
    const game::LaunchData& data = launcher->LastLaunchData();
    const engine::Vector3 v = data.InitialVelocity;
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                std::isfinite(data.TimeToTarget))
        << arc.name;
    // Gives null if the launcher fired some other kind of projectile.
    auto* rocket = dynamic_cast<game::Rocket*>(launcher->CurrentProjectile());
    ASSERT_NE(rocket, nullptr);
    const engine::Vector3 origin = launcher->ProjectileSpawnPoint().Position();
    // The landing point below is computed from the muzzle, which is only right if the rocket
    // really starts there.
    EXPECT_NEAR(engine::Vector3::Distance(rocket->GetTransform().Position(), origin), 0.0f, 1e-4f);
    // Only gravity acts: where the launch puts the rocket after TimeToTarget.
    const float t = data.TimeToTarget;
    const engine::Vector3 landing = origin + v * t + engine::Physics::Gravity() * (0.5f * t * t);
    EXPECT_NEAR(engine::Vector3::Distance(landing, zombie->Position()), 0.0f, 0.01f) << arc.name;
    // The apex clears the aim point.
    const float apex = origin.y + v.y * v.y / (-2.0f * engine::Physics::Gravity().y);
    EXPECT_GE(apex, zombie->Position().y) << arc.name;
}

// Besides a level shot, the targets cover one below the muzzle, one higher than the arc would
// normally reach, one almost straight overhead at 0.5 ahead and 3 up, and one farther than the
// range.
INSTANTIATE_TEST_SUITE_P(Targets, RocketArc,
                         ::testing::Values(ArcCase{"level", {0, 0, 12}}, ArcCase{"below", {2, -3, 8}},
                                           ArcCase{"above the planned apex", {0, 9, 10}},
                                           ArcCase{"close and higher than the lowest arc", {0, 3, 0.5f}},
                                           ArcCase{"beyond range", {0, 0, 40}}),
                         [](const ::testing::TestParamInfo<ArcCase>& param)
                         {
                             // GoogleTest does not accept spaces in the names of parameterised
                             // tests, so "beyond range" becomes "beyond_range".
                             std::string name = param.param.name;
                             for (char& c : name)
                             {
                                 if (c == ' ')
                                 {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace

namespace
{

TEST_F(Weapons, EveryRosterUnitsWeaponBuildsAndTheRosterCountsItsMagazine)
{
    const auto roster = engine::Assets::LoadAll<game::UnitSettings>("Unit Settings");
    // An empty roster would skip the loop and let the test pass without checking a single weapon.
    ASSERT_FALSE(roster.empty());
    std::vector<int> magazines;
    for (const game::UnitSettings* unit : roster)
    {
        engine::GameObject* object = engine::Templates::Instantiate(unit->Weapon());
        ASSERT_NE(object, nullptr) << unit->Weapon();
        const auto* weapon = object->GetComponent<Weapon>();
        ASSERT_NE(weapon, nullptr) << unit->Weapon();
        // The unit settings and the weapon template each give a magazine size, and the two must
        // agree; change one and the other has to follow.
        EXPECT_EQ(unit->WeaponShotCount(), weapon->ShotCount()) << unit->Weapon();
        EXPECT_TRUE(engine::Templates::IsRegistered(weapon->ProjectilePrefab())) << unit->Weapon();
        magazines.push_back(weapon->ShotCount());
    }
    // adjacent_find compares neighbours only, so equal sizes must first be brought together: 30,
    // 8, 30 becomes 8, 30, 30 and the pair is found. Because the sizes all differ, a unit that
    // reports another weapon's count fails the comparison above.
    std::sort(magazines.begin(), magazines.end());
    EXPECT_EQ(std::adjacent_find(magazines.begin(), magazines.end()), magazines.end())
        << "two weapons share a magazine size";
}

} // namespace
