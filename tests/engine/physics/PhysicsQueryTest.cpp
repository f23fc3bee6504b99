// Queries: ray casts with layer masks, sphere overlaps into a caller's buffer, closest points.

#include "PhysicsTestSupport.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/ExpectNear.h"
#include "support/WorldFixture.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;
using physics_testing::AddBox;
using physics_testing::AddCapsule;
using physics_testing::AddSphere;
using physics_testing::Make;
using testing_support::ExpectNear;
using testing_support::PrintTo;

// The scenes also hold objects left on layer 0, so units, enemies and everything else each answer
// to a mask bit of their own.
constexpr int UnitLayer = 10;
constexpr int EnemyLayer = 12;
// Turns a layer index into a one-bit mask, and masks join with |: Bit(10) is 1024, Bit(12) is
// 4096, and together they are 5120.
constexpr int Bit(int layer)
{
    return 1 << layer;
}

// --- Ray casts ---------------------------------------------------------------------------------

struct RayCase
{
    const char* name;
    int mask;
    bool hitTriggers;
    bool enemyIgnoresEveryLayer; // the collision matrix, which queries must not consult
    const char* expectedHit;     // none when empty
    // Compared only when a hit is expected, so the value in a row with an empty expectedHit has no
    // effect.
    float expectedDistance;
};

class PhysicsRaycastMasks : public testing_support::WorldFixture, public testing::WithParamInterface<RayCase>
{
};

// Every row casts the same ray through the same three objects; only the mask, the trigger choice
// and the collision matrix change, so a different hit can come only from those.
TEST_P(PhysicsRaycastMasks, TheMaskChoosesTheLayersAndTheNearestOfThoseIsHit)
{
    // Along +z from the origin: a trigger at 5 (layer 0), an enemy box at 10, a unit capsule at 20.
    GameObject* volume = Make("Volume", {0, 0, 5});
    AddSphere(*volume, 1.0f, true);
    GameObject* enemy = Make("Enemy", {0, 0, 10});
    enemy->layer = EnemyLayer;
    // Box sizes are full extents: 2 deep about z = 10 puts the near face at z = 9.
    AddBox(*enemy, {2, 2, 2});
    GameObject* unit = Make("Unit", {0, 0, 20});
    unit->layer = UnitLayer;
    // The capsule stands upright, so the ray meets its side one radius before the centre, at 20 -
    // 0.5 = 19.5.
    AddCapsule(*unit, 0.5f, 2.0f);
    if (GetParam().enemyIgnoresEveryLayer)
    {
        // Covers all 32 layers, layer 0 and the enemy's own included, so no pairing is left
        // through which a query that did consult the matrix could still find the enemy.
        for (int layer = 0; layer < 32; ++layer)
        {
            Physics::IgnoreLayerCollision(EnemyLayer, layer);
        }
    }

    RaycastHit hit;
    // The direction is 3 long on purpose: distances must still come back in world units, 9 for the
    // enemy and not 3.
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 3}, 100.0f, GetParam().mask, hit, GetParam().hitTriggers);

    std::string expected = GetParam().expectedHit;
    // An ASSERT, so a wrong hit or miss ends the test before the fields of hit are read.
    ASSERT_EQ(found, !expected.empty());
    if (found)
    {
        EXPECT_EQ(hit.collider->GetGameObject().name, expected);
        EXPECT_NEAR(hit.distance, GetParam().expectedDistance, 1e-4f);
        ExpectNear(hit.point, {0, 0, GetParam().expectedDistance});
        ExpectNear(hit.normal, {0, 0, -1});
        // Nothing in this scene has a Rigidbody, so the hit must report none.
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

// The distances are the near surfaces: trigger 5 - 1 = 4, enemy 10 - 1 = 9, unit 20 - 0.5 = 19.5.
// NoListedLayer sets bits 3 and 11, while the scene uses only layers 0, 10 and 12, so the ray
// passes everything.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsRaycastMasks,
    testing::Values(RayCase{"AllLayersSkipTriggers", Physics::AllLayers, false, false, "Enemy", 9.0f},
                    RayCase{"AllLayersWithTriggers", Physics::AllLayers, true, false, "Volume", 4.0f},
                    RayCase{"EnemyOnly", Bit(EnemyLayer), false, false, "Enemy", 9.0f},
                    RayCase{"UnitOnlyLooksPastTheEnemy", Bit(UnitLayer), false, false, "Unit", 19.5f},
                    RayCase{"NoListedLayer", Bit(3) | Bit(UnitLayer + 1), false, false, "", 0.0f},
                    RayCase{"TheMatrixDoesNotHideTheEnemy", Bit(EnemyLayer), false, true, "Enemy", 9.0f},
                    RayCase{"TheMatrixDoesNotHideTheTrigger", Physics::AllLayers, true, true, "Volume",
                            4.0f}),
    [](const testing::TestParamInfo<RayCase>& caseInfo) { return caseInfo.param.name; });

class PhysicsQueries : public testing_support::WorldFixture
{
};

// The shapes sit on three different axes, so each ray can meet only the one it is aimed at and a
// single scene serves all four casts.
TEST_F(PhysicsQueries, ARayMeetsEachShapeOnItsSurfaceWithItsOutwardNormal)
{
    // A box turned 45 degrees about y: the ray along +x meets its vertical edge at x = 10 - sqrt(2).
    GameObject* box = Make("Box", {10, 0, 0});
    box->transform.localRotation = Quaternion::Euler(0, 45, 0);
    AddBox(*box, {2, 2, 2});
    // A sphere of radius 0.5 on an object scaled by 2: radius 1 in the world.
    GameObject* sphere = Make("Sphere", {0, 10, 0});
    sphere->transform.localScale = {2, 2, 2};
    AddSphere(*sphere, 0.5f);
    // A capsule lying along z, met from below on its side.
    GameObject* capsule = Make("Capsule", {0, 0, 10});
    // The height of 4 includes the caps: the straight part is 4 - 2 × 0.5 = 3 long, from z = 8.5
    // to 11.5.
    auto* shape = AddCapsule(*capsule, 0.5f, 4.0f);
    shape->direction = engine::CapsuleCollider::Axis::Z;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // Two faces meet at this edge, so there is no single outward normal to compare.
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(hit.collider->GetGameObject().name, "Box");

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    ExpectNear(hit.normal, {0, -1, 0});

    ASSERT_TRUE(Physics::Raycast({0, -5, 11}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Capsule");
    // At z = 11 the ray is still under the straight part, whose underside is at y = -0.5, 4.5
    // above the start at y = -5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.normal, {0, -1, 0});
    // The cylinder part ends at z = 11.5; 0.3 beyond it the cap's surface is 0.4 below the axis.
    ASSERT_TRUE(Physics::Raycast({0, -5, 11.8f}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.6f, 1e-4f);
    // The normal runs from the cap's centre (0, 0, 11.5) to the hit (0, -0.4, 11.8), divided by
    // the radius: (0, -0.8, 0.6).
    ExpectNear(hit.normal, Vector3{0, -0.4f, 0.3f} / 0.5f);
}

TEST_F(PhysicsQueries, ARayIgnoresTheColliderItStartsInAndStopsAtItsMaximumDistance)
{
    GameObject* inner = Make("Inner", {0, 0, 0});
    AddSphere(*inner, 1.0f);
    GameObject* outer = Make("Outer", {0, 0, 10});
    AddBox(*outer, {2, 2, 2});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "Outer");
    // The outer box's face is at z = 9, so a limit of 8.99 ends the ray 0.01 short of it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.99f, Physics::AllLayers, hit));
    // A zero direction points nowhere; the query answers with a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsQueries, ARayHitsAMovingBodyWhereTheLastStepLeftIt)
{
    GameObject* rocket = Make("Rocket", {0, 0, 10});
    auto* body = rocket->AddComponent<engine::Rigidbody>();
    // With gravity the rocket would sink about 0.04 in five steps, and the ray would meet the
    // sphere off centre, beyond the tolerance below.
    body->useGravity = false;
    AddSphere(*rocket, 0.5f);
    body->SetVelocity({0, 0, 60}); // one unit per step
    RunFrames(5);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Five steps of one unit carry the centre from 10 to 15, and the surface is 0.5 nearer.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, body);
}

// --- Sphere overlaps -------------------------------------------------------------------------------

class PhysicsOverlaps : public testing_support::WorldFixture
{
protected:
    // Ten enemy balls of radius 0.25 along x at 0..9, made in order, and a trigger among them.
    void SetUp() override
    {
        // The override replaces the base set-up, so it has to be called here, before any object is
        // made.
        WorldFixture::SetUp();
        for (int i = 0; i < 10; ++i)
        {
            GameObject* ball = Make("Ball" + std::to_string(i), {static_cast<float>(i), 0, 0});
            ball->layer = EnemyLayer;
            AddSphere(*ball, 0.25f);
        }
        GameObject* detector = Make("Detector", {4.5f, 0, 0});
        detector->layer = EnemyLayer;
        // Made last, so it also comes last in the results when triggers are asked for.
        AddSphere(*detector, 1.0f, true);
    }
    // Joins the names in result order, so one string comparison checks both which colliders were
    // found and their order. Only the first count entries are read; a count of 0 gives an empty
    // string.
    static std::string Names(Collider** results, int count)
    {
        std::string names;
        for (int i = 0; i < count; ++i)
        {
            names += (i ? " " : "") + results[i]->GetGameObject().name;
        }
        return names;
    }
};

TEST_F(PhysicsOverlaps, ASmallBufferTakesTheEarliestCollidersInOrderAndNothingBeyondItsCapacity)
{
    std::array<Collider*, 6> buffer{};
    buffer[4] = buffer[5] = nullptr;

    // The sphere reaches all ten balls but is centred on Ball9, so getting Ball0 to Ball3 shows
    // that creation order, not distance, decides who fits.
    int count = Physics::OverlapSphereNonAlloc({9, 0, 0}, 20.0f, buffer.data(), 4, Physics::AllLayers);

    EXPECT_EQ(count, 4);
    EXPECT_EQ(Names(buffer.data(), count), "Ball0 Ball1 Ball2 Ball3");
    EXPECT_EQ(buffer[4], nullptr); // past the capacity nothing is written
}

TEST_F(PhysicsOverlaps, TheCountIsExactlyTheCollidersTheSphereTouches)
{
    std::array<Collider*, 30> buffer{};
    // Radius 1.26 about x = 4.5 reaches the balls at 3..6 (surfaces 1.25 away), not 2 or 7 (2.25 away).
    int count = Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 1.26f, buffer.data(), 30, Physics::AllLayers);
    EXPECT_EQ(Names(buffer.data(), count), "Ball3 Ball4 Ball5 Ball6");
    // Just under 1.25, so Ball3 and Ball6 drop out while Ball4 and Ball5, 0.25 away, stay. The
    // detector surrounds the centre yet appears in neither result, because triggers are left out
    // unless asked for.
    count = Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 1.24f, buffer.data(), 30, Physics::AllLayers);
    EXPECT_EQ(Names(buffer.data(), count), "Ball4 Ball5");
}

TEST_F(PhysicsOverlaps, TheMaskAndTheTriggerChoiceFilterTheResults)
{
    std::array<Collider*, 30> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 0.8f, buffer.data(), 30, Bit(UnitLayer)), 0);
    int count = Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 0.8f, buffer.data(), 30, Bit(EnemyLayer), true);
    EXPECT_EQ(Names(buffer.data(), count), "Ball4 Ball5 Detector");
    // With a capacity of 0 the count is 0, although two balls are within reach.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 0.8f, buffer.data(), 0, Physics::AllLayers), 0);
}

TEST_F(PhysicsOverlaps, AColliderThatStoppedTakingPartIsNotFound)
{
    std::array<Collider*, 30> buffer{};
    // No frame runs between this and the query, so the deactivation has to take effect at once.
    GameObject::Find("Ball4")->SetActive(false);
    int count = Physics::OverlapSphereNonAlloc({4.5f, 0, 0}, 0.8f, buffer.data(), 30, Physics::AllLayers);
    EXPECT_EQ(Names(buffer.data(), count), "Ball5");
}

// --- Closest points ----------------------------------------------------------------------------------

struct ClosestCase
{
    const char* name;
    // Must be the name of one of the three objects the test builds, since the collider is looked
    // up by it.
    const char* object;
    Vector3 point;
    Vector3 expected;
};

class PhysicsClosestPoint : public testing_support::WorldFixture,
                            public testing::WithParamInterface<ClosestCase>
{
};

TEST_P(PhysicsClosestPoint, ThePointOnTheColliderNearestToAPoint)
{
    // A 2 x 2 x 4 box at (0, 0, 10) turned 90 degrees about y (so 4 long along x), a sphere of
    // radius 1 at (10, 0, 0), and a capsule of radius 0.5 from z = -11 to z = -9 (caps included).
    GameObject* box = Make("Box", {0, 0, 10});
    box->transform.localRotation = Quaternion::Euler(0, 90, 0);
    AddBox(*box, {2, 2, 4});
    GameObject* sphere = Make("Sphere", {10, 0, 0});
    AddSphere(*sphere, 1.0f);
    GameObject* capsule = Make("Capsule", {0, 0, -10});
    AddCapsule(*capsule, 0.5f, 2.0f)->direction = engine::CapsuleCollider::Axis::Z;

    const ClosestCase& test = GetParam();
    // Asking for the base type Collider lets the same line fetch a box, a sphere or a capsule.
    const Collider& collider = *GameObject::Find(test.object)->GetComponent<Collider>();
    ExpectNear(Physics::ClosestPoint(collider, test.point), test.expected);
}

// The turned box spans x -2..2, y -1..1 and z 9..11, so (5, 5, 15) clamps to the corner (2, 1,
// 11). A point inside a shape comes back unchanged rather than moved to the surface.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsClosestPoint,
    testing::Values(ClosestCase{"BoxAlongItsTurnedLength", "Box", {5, 0, 10}, {2, 0, 10}},
                    ClosestCase{"BoxCorner", "Box", {5, 5, 15}, {2, 1, 11}},
                    ClosestCase{"InsideTheBox", "Box", {1.5f, 0.5f, 10.5f}, {1.5f, 0.5f, 10.5f}},
                    ClosestCase{"Sphere", "Sphere", {10, 4, 0}, {10, 1, 0}},
                    ClosestCase{"InsideTheSphere", "Sphere", {10.5f, 0, 0}, {10.5f, 0, 0}},
                    ClosestCase{"CapsuleSide", "Capsule", {3, 0, -10}, {0.5f, 0, -10}},
                    ClosestCase{"CapsuleCap", "Capsule", {0, 0, -20}, {0, 0, -11}}),
    [](const testing::TestParamInfo<ClosestCase>& caseInfo) { return caseInfo.param.name; });

} // namespace
