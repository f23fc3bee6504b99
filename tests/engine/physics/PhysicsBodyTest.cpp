// Rigid bodies: gravity, kinematic bodies, collisions with their contact, continuous detection, the
// step callback, and bodies following and writing their transforms.

#include "PhysicsTestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using engine::CollisionDetectionMode;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Vector3;
using physics_testing::AddBox;
using physics_testing::AddSphere;
using physics_testing::Listener;
using physics_testing::Make;
using physics_testing::MakeBall;
using physics_testing::MakeGround;
using testing::ElementsAre;
using testing_support::ExpectNear;
using testing_support::FrameStep;
using testing_support::JournalEntries;
using testing_support::PrintTo;

class PhysicsBodies : public testing_support::WorldFixture
{
};

struct FallCase
{
    const char* name;
    Vector3 gravity;
    bool useGravity;
    bool kinematic;
    float expectedDrop; // after one second of 60 steps
};

class PhysicsBodyFall : public PhysicsBodies, public testing::WithParamInterface<FallCase>
{
};

TEST_P(PhysicsBodyFall, ABodyFallsAsItsGravitySettingsSay)
{
    const FallCase& fall = GetParam();
    if (!(fall.gravity == Vector3{0.0f, -9.81f, 0.0f}))
    {
        Physics::SetGravity(fall.gravity);
    }
    Rigidbody* ball = MakeBall("Ball", {0, 100, 0});
    ball->useGravity = fall.useGravity;
    ball->isKinematic = fall.kinematic;

    RunFrames(60);

    // The transform follows the body, which steps velocity first, then position.
    EXPECT_NEAR(100.0f - ball->GetTransform().Position().y, fall.expectedDrop, 1e-2f);
    EXPECT_FLOAT_EQ(ball->GetTransform().Position().x, 0.0f);
}

// Sum of g * dt * dt * k for k = 1..60.
constexpr float StepsFactor = 60.0f * 61.0f / 2.0f / (60.0f * 60.0f);

INSTANTIATE_TEST_SUITE_P(
    Settings, PhysicsBodyFall,
    testing::Values(FallCase{"DefaultGravity", {0, -9.81f, 0}, true, false, 9.81f * StepsFactor},
                    FallCase{"WorldGravityChanged", {0, -20, 0}, true, false, 20 * StepsFactor},
                    FallCase{"GravityOff", {0, -9.81f, 0}, false, false, 0.0f},
                    FallCase{"Kinematic", {0, -9.81f, 0}, true, true, 0.0f}),
    [](const testing::TestParamInfo<FallCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(PhysicsBodies, ABallHittingTheGroundHearsOneCollisionWithThePointAndNormalOfTheHit)
{
    GameObject* ground = MakeGround();
    auto* groundListener = ground->AddComponent<Listener>();
    Rigidbody* ball = MakeBall("Ball", {0, 3, 0});
    auto* ballListener = ball->GetGameObject().GetComponent<Listener>();

    RunFrames(180); // falls, lands and rests

    EXPECT_THAT(JournalEntries(), ElementsAre("Ground.Collision(Ball)", "Ball.Collision(Ground)"));
    // The ball sees the ground's surface under it, the normal pointing up out of the ground, and the
    // ground coming at it from below at the speed of a 2.5 unit fall.
    EXPECT_EQ(ballListener->otherCollider, ground->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(ballListener->ownCollider, ball->GetGameObject().GetComponent<engine::SphereCollider>());
    ExpectNear(ballListener->point, {0, 0, 0}, 0.05f);
    ExpectNear(ballListener->normal, {0, 1, 0}, 1e-3f);
    EXPECT_NEAR(ballListener->relativeVelocity.y, std::sqrt(2.0f * 9.81f * 2.5f), 0.3f);
    // The ground sees it the other way round: the point is the ball's lowest, which the step that
    // found the contact had carried at most one step's fall (0.12 units) into the ground.
    EXPECT_LE(groundListener->point.y, 0.0f);
    EXPECT_GT(groundListener->point.y, -0.12f);
    ExpectNear(groundListener->normal, {0, -1, 0}, 1e-3f);
    EXPECT_NEAR(groundListener->relativeVelocity.y, -ballListener->relativeVelocity.y, 1e-4f);
    // And it comes to rest on the ground.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodies, ABodyLandsOnItsChildColliderAndTheChildsObjectHearsTheCollisionToo)
{
    MakeGround();
    GameObject* bomb = Make("Bomb", {0, 5, 0});
    bomb->AddComponent<Rigidbody>()->freezeRotation = true;
    bomb->AddComponent<Listener>();
    GameObject* shell = Make("Shell", {0, 4, 0}, &bomb->transform);
    AddSphere(*shell, 0.5f);
    shell->AddComponent<Listener>();

    RunFrames(240);

    // The shell's bottom rests on y = 0: the shell at 0.5, its body one unit above.
    EXPECT_NEAR(bomb->transform.Position().y, 1.5f, 0.02f);
    EXPECT_NEAR(shell->transform.Position().y, 0.5f, 0.02f);
    EXPECT_THAT(JournalEntries(), ElementsAre("Shell.Collision(Ground)", "Bomb.Collision(Ground)"));
}

TEST_F(PhysicsBodies, AKinematicBodyFollowsItsMovesAndPushesARestingBallAside)
{
    MakeGround();
    Rigidbody* ball = MakeBall("Ball", {0, 0.5f, 0});
    GameObject* car = Make("Car", {-3, 0.5f, 0});
    auto* carBody = car->AddComponent<Rigidbody>();
    carBody->isKinematic = true;
    AddBox(*car, {1, 1, 1});
    car->AddComponent<Listener>();
    RunFrames(30);

    for (int step = 1; step <= 60; ++step)
    {
        carBody->MovePosition({-3.0f + 0.05f * static_cast<float>(step), 0.5f, 0});
        RunFrames(1);
    }

    ExpectNear(car->transform.Position(), {0, 0.5f, 0}, 1e-5f); // exactly where it was moved
    EXPECT_GT(ball->GetTransform().Position().x, 0.9f);         // in front of the car's face
    // The car slides on the ground all the while, but two bodies neither of which is dynamic never
    // collide.
    EXPECT_THAT(JournalEntries(), testing::Contains("Car.Collision(Ball)"));
    EXPECT_THAT(JournalEntries(), testing::Not(testing::Contains("Car.Collision(Ground)")));
}

TEST_F(PhysicsBodies, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity)
{
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity = false;
    ball->SetVelocity({6, 0, 0});
    RunFrames(10);
    ExpectNear(ball->GetTransform().Position(), {1, 0, 0}, 1e-4f);

    ball->GetTransform().SetPosition({100, 0, 0});
    RunFrames(10);

    ExpectNear(ball->GetTransform().Position(), {101, 0, 0}, 1e-4f);
    ExpectNear(ball->Velocity(), {6, 0, 0}, 1e-5f);
}

TEST_F(PhysicsBodies, ImpulsesChangeVelocityByImpulseOverMassAndForcesActForOneStep)
{
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity = false;
    ball->mass = 2.0f;
    RunFrames(1);

    ball->AddImpulse({4, 0, 0});
    ExpectNear(ball->Velocity(), {2, 0, 0}, 1e-5f);
    ball->AddForce({0, 120, 0}); // 60 m/s^2 for one step of 1/60 s: 1 m/s
    RunFrames(5);
    ExpectNear(ball->Velocity(), {2, 1, 0}, 1e-4f);
}

struct ContinuousCase
{
    const char* name;
    CollisionDetectionMode mode;
    bool stopsAtTheWall;
};

class PhysicsContinuous : public PhysicsBodies, public testing::WithParamInterface<ContinuousCase>
{
};

TEST_P(PhysicsContinuous, AFastSmallBulletPassesAThinWallOnlyWithDiscreteDetection)
{
    GameObject* wall = Make("Wall", {0, 0, 5});
    AddBox(*wall, {10, 10, 0.1f});
    GameObject* bullet = Make("Bullet", {0, 0, 0});
    auto* body = bullet->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->collisionDetectionMode = GetParam().mode;
    AddSphere(*bullet, 0.1f);
    bullet->AddComponent<Listener>();
    body->SetVelocity({0, 0, 240}); // 4 units per step: never inside the wall at a step

    RunFrames(10);

    if (GetParam().stopsAtTheWall)
    {
        EXPECT_LT(bullet->transform.Position().z, 5.0f);
        EXPECT_THAT(JournalEntries(), ElementsAre("Bullet.Collision(Wall)"));
    }
    else
    {
        EXPECT_GT(bullet->transform.Position().z, 30.0f);
        EXPECT_THAT(JournalEntries(), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PhysicsContinuous,
                         testing::Values(ContinuousCase{"Discrete", CollisionDetectionMode::Discrete, false},
                                         ContinuousCase{"Continuous", CollisionDetectionMode::Continuous,
                                                        true},
                                         ContinuousCase{"ContinuousSpeculative",
                                                        CollisionDetectionMode::ContinuousSpeculative, true}),
                         [](const testing::TestParamInfo<ContinuousCase>& caseInfo)
                         { return caseInfo.param.name; });

struct Steering
{
    Rigidbody* body = nullptr;
    int steps = 0;
    void OnStep()
    {
        ++steps;
        body->SetVelocity({3, 0, 0});
    }
};

TEST_F(PhysicsBodies, TheStepCallbackRunsOncePerFixedStepBeforeTheSimulationAdvances)
{
    Rigidbody* ball = MakeBall("Ball", {0, 0, 0});
    ball->useGravity = false;
    Steering steering{ball};
    engine::Subscription stepping = Physics::OnStep().Add<&Steering::OnStep>(&steering);
    engine::Time::SetFixedDeltaTime(FrameStep / 2.0f);

    RunFrames(30);

    EXPECT_EQ(steering.steps, 60);
    // Steered in every step, the first included: 60 steps of 1/120 s at 3 units per second.
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.5f, 1e-4f);
}

TEST_F(PhysicsBodies, LayersThatIgnoreEachOtherLetABallFallThroughTheGround)
{
    GameObject* ground = MakeGround();
    ground->layer = 8;
    Rigidbody* ball = MakeBall("Ball", {0, 1, 0});
    ball->GetGameObject().layer = 12;
    Physics::IgnoreLayerCollision(8, 12);

    RunFrames(60);

    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
    EXPECT_THAT(JournalEntries(), testing::IsEmpty());
}

} // namespace
