// The battle rig: its pace with and without zombies, the hold on the hindmost unit, the squad's pace
// after the level is cleared, the stop at its end, the squad's death, and a paused frame.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Cameras/CameraMovement.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/CasePrinting.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using engine::Vector3;
using game::CameraMovement;
using testing_support::PrintTo;

// A squad unit standing where the test puts it, with the speed the test gives it.
class SquadUnit : public game::Unit
{
public:
    // The speed is written before the unit is registered, so whatever reads the squad from then on
    // already sees the test's value.
    void Join(float movementSpeed)
    {
        stats.MovementSpeed = movementSpeed;
        game::UnitManager::AddUnit(this);
    }
};

// Stands in the battle until the test removes it: it reports itself alive, ignores damage, and
// nothing here raises `dies`. Registering it with EnemyManager is what makes it count for the
// rig's pace.
class Zombie : public engine::Behaviour, public game::IEnemy
{
public:
    bool IsAlive() const override { return true; }
    Vector3 Position() const override { return GetTransform().Position(); }
    engine::Object& Owner() override { return *this; }
    void Damage(float) override {}
    engine::Event<>& onDie() override { return dies; }

private:
    engine::Event<> dies;
};

class BattleRig : public testing_support::WorldFixture
{
protected:
    // Null until MakeRig has run. RigZ and SettledPace dereference it without a check, so a test
    // calls MakeRig first.
    CameraMovement* rig = nullptr;

    void SetUp() override
    {
        WorldFixture::SetUp();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
    }

    // The object is created inactive so that position and speed are in place before activation
    // runs the component's start-up steps. SetActive therefore has to stay last.
    CameraMovement* MakeRig(float z, float speed = 1.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Battle Rig", nullptr, false);
        object->transform.SetPosition({0.0f, 0.0f, z});
        rig = object->AddComponent<CameraMovement>();
        rig->speed = speed;
        object->SetActive(true);
        return rig;
    }

    static SquadUnit* AddUnit(float z, float movementSpeed = 3.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Unit");
        object->transform.SetPosition({0.0f, 0.0f, z});
        auto* unit = object->AddComponent<SquadUnit>();
        unit->Join(movementSpeed);
        return unit;
    }

    float RigZ() const { return rig->GetTransform().Position().z; }
    // The rig's distance covered over `seconds` once its velocity has settled.
    float SettledPace(float seconds = 1.0f)
    {
        // Two seconds at 60 frames per second for the smoothing to converge. Without them the
        // average would include the run-up and come out too low.
        RunFrames(120);
        float start = RigZ();
        // Rounded rather than cut off, so a product that lands just under a whole number does not
        // lose a frame.
        RunFrames(static_cast<int>(std::lround(seconds * 60.0f)));
        return (RigZ() - start) / seconds;
    }
};

// One smoothing step along z: the velocity before it and the velocity expected after it. The name
// becomes part of the test's name, so it can hold no spaces or punctuation.
struct SmoothingCase
{
    const char* name;
    float velocity;
    float expected;
};

class CameraMovementSmoothing : public testing::TestWithParam<SmoothingCase>
{
};

// One frame at 60 frames per second toward a target of 4, worked out by hand from the critically
// damped rule: x = 0.4, e = 1 / 1.49184, velocity' = 4 + (1.4 (velocity - 4) + velocity / 60) e.
TEST_P(CameraMovementSmoothing, OneFrameFollowsTheCriticallyDampedRule)
{
    Vector3 velocity =
        CameraMovement::SmoothVelocity({0.0f, 0.0f, GetParam().velocity}, {0.0f, 0.0f, 4.0f}, 1.0f / 60.0f);
    EXPECT_NEAR(velocity.z, GetParam().expected, 1e-4f);
}

// With the target at 4, rest gives 4 - 5.6 / 1.49184 = 0.24625. From 3.99 the rule alone would
// give about 4.0352, across the target, so the result is held at 4. A start exactly at 4 is not
// held: the velocity / 60 term adds 0.0447. From 6 it gives 4 + 2.9 / 1.49184 = 5.94391.
INSTANTIATE_TEST_SUITE_P(Steps, CameraMovementSmoothing,
                         testing::Values(SmoothingCase{"FromRest", 0.0f, 0.24625f},
                                         SmoothingCase{"PassingTheTargetFromBelowLandsOnIt", 3.99f, 4.0f},
                                         SmoothingCase{"AtTheTargetItsOwnRateCarriesItOn", 4.0f, 4.04469f},
                                         SmoothingCase{"AboveTheTargetItSettlesBack", 6.0f, 5.94391f}),
                         [](const testing::TestParamInfo<SmoothingCase>& test)
                         { return std::string(test.param.name); });

TEST(CameraMovementSmoothingPaused, AFrameWithoutTimeLeavesTheVelocityAsItIs)
{
    Vector3 velocity = CameraMovement::SmoothVelocity({0.0f, 0.0f, 1.5f}, {0.0f, 0.0f, 4.0f}, 0.0f);
    // Compared exactly: with no time passing there is nothing to round. A step that divided by the
    // frame's length would give a non-finite value here.
    EXPECT_EQ(velocity, (Vector3{0.0f, 0.0f, 1.5f}));
}

TEST_F(BattleRig, TheRigGoesFourTimesFasterWhileNoZombieIsInTheBattleArea)
{
    MakeRig(0.0f, 1.5f);
    // Far ahead of the rig, so the hold on the hindmost unit cannot limit the pace being measured.
    AddUnit(1000.0f);
    auto* zombie = engine::GameObject::Create("Zombie")->AddComponent<Zombie>();
    game::EnemyManager::AddEnemy(zombie);
    float withZombie = SettledPace();
    game::EnemyManager::RemoveEnemy(zombie);
    float withoutZombie = SettledPace();
    // The settled pace lies above the set speed because a velocity at its target still grows a
    // little, as 4 becomes 4.04469 in the table above. That is why the two paces are compared as a
    // ratio and not with fixed values.
    EXPECT_GT(withZombie, 1.5f);
    EXPECT_NEAR(withoutZombie / withZombie, 4.0f, 1e-3f);
}

TEST_F(BattleRig, TheRigIsWhatCoversAndTheFormationMeasureFrom)
{
    MakeRig(0.0f);
    // Compared by address, so a copy of the rig's position, or another object standing at the same
    // place, would fail.
    EXPECT_EQ(game::CoverManager::gameMovement(), &rig->GetTransform());
}

TEST_F(BattleRig, TheRigWaitsForTheHindmostUnitAndNeverGoesBack)
{
    MakeRig(15.0f);
    // The limit is the hindmost unit's z plus this distance: 10 + 5 = 15, exactly where the rig
    // starts. The unit at 30 would allow 35, so any movement in the first two seconds means the
    // wrong unit was followed.
    rig->maxDistanceFromLastUnit = 5.0f;
    SquadUnit* hindmost = AddUnit(10.0f);
    AddUnit(30.0f);
    RunFrames(120);
    EXPECT_EQ(RigZ(), 15.0f) << "5 ahead of the hindmost unit already";

    // The limit moves to 12 + 5 = 17, and two seconds are enough for the rig to reach it and stop
    // there.
    hindmost->GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
    RunFrames(120);
    EXPECT_FLOAT_EQ(RigZ(), 17.0f);

    // The limit drops to 4 + 5 = 9, behind the rig. It has to stay at 17 and not be pulled back to
    // the new limit.
    hindmost->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    RunFrames(60);
    EXPECT_FLOAT_EQ(RigZ(), 17.0f);
}

TEST_F(BattleRig, OnceTheLevelIsClearedTheRigTakesAnEighthOfTheSlowestUnitsSpeedAndStopsAtTheEnd)
{
    MakeRig(0.0f, 2.0f);
    AddUnit(1000.0f, 5.0f);
    AddUnit(1000.0f, 3.0f);
    // The slowest of the three, but dead. If it counted, the speed would become 0.125 instead of
    // the 0.375 that the slowest living unit gives.
    SquadUnit* dead = AddUnit(1000.0f, 1.0f);
    dead->Damage(1.0f);
    ASSERT_TRUE(dead->IsDead());
    game::PubSubManager::Publish(game::LevelClearedEvent{});
    // Read straight after the publish with no frame in between, so the handler has to run inside
    // Publish. The same holds for the zero speed after the next event.
    EXPECT_FLOAT_EQ(rig->speed, 0.125f * 3.0f);

    game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});
    EXPECT_EQ(rig->speed, 0.0f);
    RunFrames(300);
    float stopped = RigZ();
    RunFrames(60);
    EXPECT_NEAR(RigZ(), stopped, 1e-4f);
}

TEST_F(BattleRig, AfterTheSquadDiesTheRigAdvancesOnlyToItsLastLimit)
{
    MakeRig(10.0f);
    rig->maxDistanceFromLastUnit = 5.0f;
    SquadUnit* last = AddUnit(7.0f);
    // One frame lets the rig see the unit while it is still in the squad, which sets the limit at
    // 7 + 5 = 12. From 10, ten more seconds would carry it well past 12 if that limit were dropped
    // along with the unit.
    RunFrames(1);
    game::UnitManager::RemoveUnit(last, true);
    RunFrames(600);
    EXPECT_FLOAT_EQ(RigZ(), 12.0f);
}

TEST_F(BattleRig, APausedFrameLeavesTheRigWhereItIsAndItMovesOnWhenTimeResumes)
{
    MakeRig(0.0f);
    RunFrames(30);
    float before = RigZ();
    // At a time scale of 0 the frames still run but last no time. The position has to stay exactly
    // the same, not merely close.
    engine::Time::SetTimeScale(0.0f);
    RunFrames(5);
    EXPECT_EQ(RigZ(), before);
    engine::Time::SetTimeScale(1.0f);
    RunFrames(30);
    // Asserted first because a paused frame could leave a NaN behind in the velocity, which would
    // spread to the position once time resumes.
    ASSERT_TRUE(std::isfinite(RigZ()));
    EXPECT_GT(RigZ(), before);
    EXPECT_TRUE(std::isfinite(rig->Velocity().z));
}

} // namespace
