// Transform hierarchy maths and the quaternion cases game code leans on.

#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/CasePrinting.h"
#include "support/ExpectNear.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

namespace
{

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using testing_support::ExpectNear;
using testing_support::PrintTo;

// An absolute margin, used for dot products and lengths close to 0 or 1.
constexpr float Tolerance = 1e-4f;

// The same rotation: q and -q both are.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected)
{
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations. It is 1 for q against q and -1 for q against -q, hence the inner fabs below.
    float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    // The cosine is flat near 1, so this margin lets through a turn of about 0.028 radians, or 1.6
    // degrees. A quaternion whose length has drifted well away from 1 fails too, even when it
    // points the right way.
    if (std::fabs(std::fabs(dot) - 1.0f) <= Tolerance)
    {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << testing::PrintToString(actual) << " is not the rotation " << testing::PrintToString(expected);
}

// Gives the hierarchy tests a parent that is moved, turned and scaled together, so a step left out
// or applied in the wrong order shows up in the child's world position. The two pointers are
// addresses of members inside game objects and are good only while those objects live.
class Transforms : public testing_support::WorldFixture
{
protected:
    // Squad at (10, 0, 0), turned 90 degrees to the right and scaled by 2.
    void SetUp() override
    {
        WorldFixture::SetUp();
        squad = &GameObject::Create("Squad")->transform;
        squad->localPosition = {10.0f, 0.0f, 0.0f};
        squad->localRotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
        squad->localScale = {2.0f, 2.0f, 2.0f};
        gunner = &GameObject::Create("Gunner", squad)->transform;
        gunner->localPosition = {0.0f, 0.0f, 1.0f};
    }

    Transform* squad = nullptr;
    Transform* gunner = nullptr;
};

TEST_F(Transforms, WorldPositionAndRotationComposeThroughParents)
{
    // The rifle's offset of 1 up passes through the squad's scale and becomes 2, while yaw leaves
    // it vertical. Its own 90 degrees add to the squad's 90, so it faces -z.
    Transform* rifle = &GameObject::Create("Rifle", gunner)->transform;
    rifle->localPosition = {0.0f, 1.0f, 0.0f};
    rifle->localRotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);

    // The gunner's local forward step is scaled by 2 and turned to +x.
    ExpectNear(gunner->Position(), {12.0f, 0.0f, 0.0f});
    ExpectNear(rifle->Position(), {12.0f, 2.0f, 0.0f});
    ExpectNear(rifle->Forward(), {0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(SameRotation(rifle->Rotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f)));
    ExpectNear(rifle->LossyScale(), {2.0f, 2.0f, 2.0f});
}

TEST_F(Transforms, SettingAWorldPositionOrRotationUnderAParentLandsThere)
{
    // Both setters take world values, so the parent's offset, turn and scale have to be undone to
    // get local ones. Here (4, 6, -2) less the squad's position is (-6, 6, -2); turned back by 90
    // degrees that is (2, 6, -6), and halved it is (1, 3, -3). Setting the rotation afterwards
    // must leave the position alone.
    gunner->SetPosition({4.0f, 6.0f, -2.0f});
    gunner->SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));

    ExpectNear(gunner->Position(), {4.0f, 6.0f, -2.0f});
    EXPECT_TRUE(SameRotation(gunner->Rotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)));
    // TransformPoint and InverseTransformPoint must cancel out under a parent with offset, turn
    // and scale.
    ExpectNear(squad->InverseTransformPoint(squad->TransformPoint({1.0f, 2.0f, 3.0f})), {1.0f, 2.0f, 3.0f});
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementUnlessAskedNotTo)
{
    Transform* truck = &GameObject::Create("Truck")->transform;
    truck->localPosition = {-5.0f, 0.0f, 3.0f};
    truck->localRotation = Quaternion::Euler(0.0f, -45.0f, 0.0f);
    // Taken before the move, since SetParent rewrites the local values these are computed from.
    Vector3 worldPosition = gunner->Position();
    Quaternion worldRotation = gunner->Rotation();

    gunner->SetParent(truck);
    EXPECT_EQ(gunner->Parent(), truck);
    ExpectNear(gunner->Position(), worldPosition);
    EXPECT_TRUE(SameRotation(gunner->Rotation(), worldRotation));
    // Both child lists have to follow the move: the old parent lets go of the gunner and the new
    // one lists it once.
    EXPECT_THAT(squad->Children(), testing::IsEmpty());
    EXPECT_THAT(truck->Children(), testing::ElementsAre(gunner));

    Vector3 localPosition = gunner->localPosition;
    // With false the local values are kept as they are and the world placement may jump. Nothing
    // is recomputed, so the comparison below can be exact.
    gunner->SetParent(squad, false);
    EXPECT_EQ(gunner->localPosition, localPosition);
}

TEST_F(Transforms, SetParentRefusesToMakeALoop)
{
    Transform* rifle = &GameObject::Create("Rifle", gunner)->transform;

    // The new parent is in turn a grandchild, a child and the transform itself. Each call must
    // leave the hierarchy untouched, because in a loop there would be no root to reach.
    squad->SetParent(rifle);
    squad->SetParent(gunner);
    squad->SetParent(squad);

    EXPECT_EQ(squad->Parent(), nullptr);
    EXPECT_EQ(gunner->Parent(), squad);
    EXPECT_EQ(rifle->Parent(), gunner);
    EXPECT_EQ(rifle->Root(), squad);
    EXPECT_TRUE(rifle->IsChildOf(squad));
}

// --- Quaternions ---------------------------------------------------------------------------------

struct RotationCase
{
    const char* name;
    Vector3 eulerDegrees;
    Vector3 input;
    Vector3 expected;
};

class EulerRotations : public testing::TestWithParam<RotationCase>
{
};

// Single-axis rows fix the direction of each turn, and two-axis rows fix the order. In
// PitchBeforeYaw, right is the pitch axis and stays put, then yaw takes it to back. In
// RollBeforePitch, roll takes right to up, then pitch takes up to forward.
TEST_P(EulerRotations, TurnVectorsTheWayTheGameExpects)
{
    const RotationCase& rotation = GetParam();
    Quaternion q = Quaternion::Euler(rotation.eulerDegrees);

    ExpectNear(q * rotation.input, rotation.expected);
    // Different angle triples can describe one turn, so the round trip compares rotations and not
    // the angles themselves.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q));
}

// Left-handed, y up, z forward; Euler angles apply z, then x, then y.
INSTANTIATE_TEST_SUITE_P(
    Quaternions, EulerRotations,
    testing::Values(RotationCase{"YawRightTurnsForwardToRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                    RotationCase{"YawRightTurnsRightToBack", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                    RotationCase{"PitchDownTurnsForwardToDown", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                    RotationCase{"RollTurnsRightToUp", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                    RotationCase{"PitchBeforeYaw", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
                    RotationCase{"RollBeforePitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                    RotationCase{"HalfTurn", {0, 180, 0}, {1, 2, 3}, {-1, 2, -3}}),
    [](const testing::TestParamInfo<RotationCase>& param) { return param.param.name; });

// Negative inputs come back one full turn higher: -30 reads as 330 and -90 as 270.
TEST(Quaternions, EulerAnglesReadBackTheDegreesInZeroTo360)
{
    Vector3 angles = Quaternion::Euler(30.0f, 45.0f, 60.0f).EulerAngles();
    ExpectNear(angles, {30.0f, 45.0f, 60.0f});

    Vector3 wrapped = Quaternion::Euler(-30.0f, -90.0f, 0.0f).EulerAngles();
    ExpectNear(wrapped, {330.0f, 270.0f, 0.0f});
}

// At a pitch of 90 or 270 degrees, yaw and roll turn about the same line, so the split between
// them is a matter of choice. With no roll put in, the whole turn must come back as yaw: 30 stays
// 30 and 120 stays 120.
TEST(Quaternions, EulerAnglesOfACameraLookingStraightDownKeepItsHeading)
{
    ExpectNear(Quaternion::Euler(90.0f, 30.0f, 0.0f).EulerAngles(), {90.0f, 30.0f, 0.0f});
    ExpectNear(Quaternion::Euler(-90.0f, 120.0f, 0.0f).EulerAngles(), {270.0f, 120.0f, 0.0f});
    // Yaw and roll are one turn here; the angles come back as the same rotation.
    Quaternion rolled = Quaternion::Euler(90.0f, 30.0f, 20.0f);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(rolled.EulerAngles()), rolled));
}

TEST(Quaternions, MultiplicationAppliesTheRightHandRotationFirst)
{
    Quaternion yaw = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    Quaternion pitch = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    Vector3 v{0.3f, -1.2f, 2.0f};

    ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
    // Pitch sends forward down, and yaw about the vertical leaves it there. In the swapped product
    // on the next line yaw sends forward to the right, which is the pitch axis, so pitch changes
    // nothing.
    ExpectNear(yaw * pitch * Vector3::Forward(), {0.0f, -1.0f, 0.0f});
    ExpectNear(pitch * yaw * Vector3::Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(yaw.Inverse() * (yaw * v), v);
    // The axis has length 2 on purpose: AngleAxis must give the same turn as for a unit axis.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90.0f, {0.0f, 2.0f, 0.0f}), yaw));
}

// Neither vector has to be of unit length, and the guide need not be at right angles to the
// direction.
struct LookCase
{
    const char* name;
    Vector3 forward;
    Vector3 up;
};

class LookRotations : public testing::TestWithParam<LookCase>
{
};

// Checks properties instead of fixed quaternions: forward hits the direction, up is a unit vector
// square to it, and right is square to the guide.
TEST_P(LookRotations, PointForwardAlongTheDirectionWithUpAsCloseToTheGuideAsPossible)
{
    const LookCase& look = GetParam();
    Quaternion q = Quaternion::LookRotation(look.forward, look.up);

    ExpectNear(q * Vector3::Forward(), look.forward.Normalized());
    Vector3 up = q * Vector3::Up();
    EXPECT_NEAR(Vector3::Dot(up, look.forward.Normalized()), 0.0f, Tolerance);
    EXPECT_NEAR(up.Magnitude(), 1.0f, Tolerance);
    // The guide lies in the plane of forward and up, on up's side.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), look.up), 0.0f, Tolerance);
    // The check on right would also pass for an upside-down result, so the sign of up against the
    // guide rules that out.
    EXPECT_GE(Vector3::Dot(up, look.up), 0.0f);
}

// DownAndLeft has a guide that is not square to the view, so up has to be corrected. SidewaysGuide
// tilts up halfway towards the right.
INSTANTIATE_TEST_SUITE_P(Quaternions, LookRotations,
                         testing::Values(LookCase{"Forward", {0, 0, 1}, {0, 1, 0}},
                                         LookCase{"Back", {0, 0, -3}, {0, 1, 0}},
                                         LookCase{"Right", {2, 0, 0}, {0, 1, 0}},
                                         LookCase{"DownAndLeft", {-1, -1, 0.5f}, {0, 1, 0}},
                                         LookCase{"SidewaysGuide", {0, 0, 1}, {1, 1, 0}}),
                         [](const testing::TestParamInfo<LookCase>& param) { return param.param.name; });

TEST(Quaternions, LookRotationOfKnownDirectionsMatchesTheEulerTurn)
{
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0.0f, 180.0f, 0.0f)));
    // Looking straight down leaves the usual upward guide with no say over the heading, so this
    // case passes forward as the guide.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}), Quaternion::Euler(90.0f, 0.0f, 0.0f)));
    // Looking along the guide itself still gives a rotation that looks there.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::Forward(), {0.0f, 1.0f, 0.0f});
}

} // namespace
