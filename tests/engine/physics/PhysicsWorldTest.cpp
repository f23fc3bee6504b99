// One physics world per game world, so per thread: battles side by side never see each other.

#include "PhysicsTestSupport.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

#include <array>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using engine::GameObject;
using engine::Physics;
using engine::Vector3;
using engine::World;

struct Landing
{
    float height = 0.0f;
    int collisions = 0;
    int bodiesFound = 0;
};

// A ball dropped from 10 onto the ground for 40 frames: where it is and what it has heard.
Landing DropBall(Vector3 gravity)
{
    World::Reset();
    Physics::SetGravity(gravity);
    physics_testing::MakeGround();
    engine::Rigidbody* ball = physics_testing::MakeBall("Ball", {0, 10, 0});
    for (int frame = 0; frame < 40; ++frame)
    {
        World::Frame(testing_support::FrameStep);
    }
    Landing landing;
    landing.height = ball->GetTransform().Position().y;
    landing.collisions = ball->GetGameObject().GetComponent<physics_testing::Listener>()->collisions;
    std::array<engine::Collider*, 8> found{};
    landing.bodiesFound = Physics::OverlapSphereNonAlloc({0, 0, 0}, 100.0f, found.data(), 8);
    World::Reset();
    return landing;
}

class PhysicsWorlds : public testing_support::WorldFixture
{
};

TEST_F(PhysicsWorlds, EachThreadHasItsOwnWorldWithItsOwnBodiesAndSettings)
{
    Landing expectedSlow = DropBall({0, -9.81f, 0});
    Landing expectedFast = DropBall({0, -80.0f, 0});
    ASSERT_EQ(expectedSlow.collisions, 0); // still falling after 40 frames
    ASSERT_EQ(expectedFast.collisions, 1); // landed

    // The main thread keeps a world of its own while the others run.
    physics_testing::MakeBall("Bystander", {0, 0, 0})->useGravity = false;
    Landing slow;
    Landing fast;
    std::thread first([&] { slow = DropBall({0, -9.81f, 0}); });
    std::thread second([&] { fast = DropBall({0, -80.0f, 0}); });
    first.join();
    second.join();

    // The same battle gives the same result on any thread, to the last bit.
    EXPECT_EQ(slow.height, expectedSlow.height);
    EXPECT_EQ(fast.height, expectedFast.height);
    EXPECT_EQ(slow.collisions, 0);
    EXPECT_EQ(fast.collisions, 1);
    EXPECT_EQ(slow.bodiesFound, 2); // its ground and its ball, nothing of the others
    EXPECT_EQ(fast.bodiesFound, 2);
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
    std::array<engine::Collider*, 8> found{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 100.0f, found.data(), 8), 1);
}

TEST_F(PhysicsWorlds, AResetDropsEveryBodyAndSetting)
{
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(3, 4);
    physics_testing::MakeGround();

    World::Reset();

    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_TRUE(Physics::GetLayerCollision(3, 4));
    std::array<engine::Collider*, 8> found{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 100.0f, found.data(), 8), 0);
}

TEST_F(PhysicsWorlds, AResetTearsDownABodyWhoseHolderWasMadeAfterIt)
{
    // A reset deletes objects newest first without unlinking them, so the holder goes before the
    // bomb; the bomb's collider, destroyed before its body, must not read the gone holder.
    GameObject* bomb = physics_testing::Make("Bomb", {0, 5, 0});
    physics_testing::AddSphere(*bomb, 0.5f);
    bomb->AddComponent<engine::Rigidbody>();
    GameObject* holder = physics_testing::Make("Holder", {0, 0, 0});
    bomb->transform.SetParent(&holder->transform);
    RunFrames(1);

    World::Reset();

    RunFrames(1);
    std::array<engine::Collider*, 8> found{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 100.0f, found.data(), 8), 0);
}

} // namespace
