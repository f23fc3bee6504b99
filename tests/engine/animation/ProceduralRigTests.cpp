// A procedural rig poses its parts from the state its animator plays, blends changes of state over
// its cross-fade, and does nothing at all (not even build its parts) while no window presents.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ProceduralRig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace
{

using engine::Animator;
using engine::Application;
using engine::GameObject;
using engine::ProceduralRig;
using engine::Quaternion;
using engine::RigInput;
using engine::RigPose;
using engine::Vector3;

// Both spellings must match the state names in the controller JSON of SetUp, because the pose set
// pairs a state with its pose through this hash.
const int Idle = Animator::StringToHash("Idle");
const int Run = Animator::StringToHash("Run");

// Idle stands straight; Run bends the part 90 degrees and lifts it; anything else counts as idle.
void PoseIdle(const RigInput& /*input*/, RigPose& pose)
{
    pose[0].euler = {0.0f, 0.0f, 0.0f};
}
// Part 1 turns 10 degrees per second spent in the state, so 0.3 s into Run gives 3 degrees. Part 0
// holds a fixed pose, which lets the tests compare it with exact angles.
void PoseRun(const RigInput& input, RigPose& pose)
{
    pose[0].euler = {90.0f, 0.0f, 0.0f};
    pose[0].offset = {0.0f, 1.0f, 0.0f};
    pose[1].euler = {0.0f, input.stateSeconds * 10.0f, 0.0f};
}
// Both entries carry state 0 instead of a hash. A set made from Table + 1 therefore has no entry
// for Idle, and the rig has to fall back to the first pose it holds.
constexpr engine::RigStatePose Table[] = {{0, &PoseIdle}, {0, &PoseRun}};

const engine::RigPoseSet& Poses()
{
    // The set is built from a pointer to the array and a count, and the rig is given the address
    // of the set. Both are static so that they outlive the rigs using them.
    static const engine::RigStatePose entries[] = {{Idle, &PoseIdle}, {Run, &PoseRun}};
    static const engine::RigPoseSet set{entries, 2};
    return set;
}

class TwoPartRig : public ProceduralRig
{
public:
    // Counts the runs of Build, so a test can tell a postponed build from one that ran twice.
    int builds = 0;

protected:
    bool Build() override
    {
        ++builds;
        // The order of the names fixes the part indexes the poses write to: Arm is 0 and Head is
        // 1.
        for (const char* partName : {"Arm", "Head"})
        {
            GameObject* part = GameObject::Create(partName, &GetTransform());
            // This is the rest position, and a pose's offset comes on top of it: Run's lift of 1
            // brings the arm from 1.5 to 2.5.
            part->transform.localPosition = {0.0f, 1.5f, 0.0f};
            AddPart(part->transform);
        }
        return true;
    }
};

class ProceduralRigTest : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        controller = std::make_unique<engine::AnimatorController>();
        controller->path = "Animation/Rig Test";
        const char* text = R"({
            "type": "AnimatorController",
            "parameters": [ { "name": "Speed", "type": "float" } ],
            "states": [ { "name": "Idle", "length": 1.0, "loop": true },
                        { "name": "Run", "length": 0.5, "loop": true } ],
            "transitions": [
              { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Speed", "mode": "greater", "value": 0.5 } ] },
              { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "less", "value": 0.5 } ] } ]
        })";
        const engine::AssetData data = engine::AssetData::Parse(text).value();
        engine::AssetReader reader = data.Reader(controller->path);
        controller->Read(reader);

        object = GameObject::Create("Walker");
        animator = object->AddComponent<Animator>();
        // The animator receives a raw pointer while the fixture keeps ownership, so the controller
        // has to outlive it.
        animator->SetController(controller.get());
        rig = object->AddComponent<TwoPartRig>();
        rig->animator = animator;
        rig->poses = &Poses();
        // At 60 frames per second this fade lasts 12 frames, the number the blend test counts
        // with.
        rig->crossFadeSeconds = 0.2f;
    }
    void TearDown() override
    {
        // The base teardown goes first, so the controller still exists while the fixture's world
        // is being taken down.
        WorldFixture::TearDown();
        controller.reset();
    }

    engine::Transform& Arm() const { return *rig->Part(0); }

    std::unique_ptr<engine::AnimatorController> controller;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    TwoPartRig* rig = nullptr;
};

TEST_F(ProceduralRigTest, WithoutAWindowNothingIsBuiltOrPosed)
{
    animator->SetFloat("Speed", 1.0f);
    RunFrames(30);
    EXPECT_EQ(rig->builds, 0);
    EXPECT_FALSE(rig->IsBuilt());
    EXPECT_EQ(object->transform.ChildCount(), 0);
    // A rig counts as enabled even though it has not been built.
    EXPECT_EQ(ProceduralRig::EnabledRigCount(), 1);
}

TEST_F(ProceduralRigTest, PosesTheAnimatorsStateAndBlendsIntoTheNextOne)
{
    Application::SetPresenting(true);
    RunFrames(1);
    ASSERT_EQ(rig->builds, 1);
    ASSERT_EQ(rig->PartCount(), 2);
    EXPECT_EQ(rig->FindPart("Head"), 1);
    EXPECT_EQ(rig->FindPart("Tail"), -1);
    EXPECT_EQ(rig->Part(2), nullptr);
    EXPECT_EQ(Arm().localPosition, (Vector3{0.0f, 1.5f, 0.0f}));
    EXPECT_LT(Quaternion::Angle(Arm().localRotation, Quaternion::Identity()), 0.1f);

    animator->SetFloat("Speed", 1.0f);
    RunFrames(1); // the animator takes the transition; the blend starts from the idle pose
    RunFrames(6); // 0.1 s of a 0.2 s fade: half way
    // Half of Run's 90 degrees is 45, and half of its lift of 1 on the rest height of 1.5 is 2.0.
    EXPECT_NEAR(Quaternion::Angle(Arm().localRotation, Quaternion::Identity()), 45.0f, 1.0f);
    EXPECT_NEAR(Arm().localPosition.y, 2.0f, 0.02f);

    // With these, 18 frames have passed since the transition frame. That is 0.3 s, past the 0.2 s
    // fade, so the full Run pose must stand. The transition frame itself adds nothing to
    // stateSeconds.
    RunFrames(12);
    EXPECT_NEAR(Quaternion::Angle(Arm().localRotation, Quaternion::Euler(90.0f, 0.0f, 0.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(Arm().localPosition.y, 2.5f, 1e-4f);
    EXPECT_NEAR(rig->Input().stateSeconds, 18.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(rig->CurrentPose().IsFinite());
    EXPECT_EQ(rig->builds, 1);
}

TEST_F(ProceduralRigTest, AStateWithoutAPoseTakesTheFirstAndAComebackStartsWithoutAFade)
{
    // This set is local to the test, so the rig is pointed back at Poses() before the test ends.
    engine::RigPoseSet runFirst{Table + 1, 1};
    rig->poses = &runFirst;
    Application::SetPresenting(true);
    // There is no earlier pose to blend from on the first posed frame, so the arm is at 90 degrees
    // at once.
    RunFrames(1);
    EXPECT_NEAR(Quaternion::Angle(Arm().localRotation, Quaternion::Euler(90.0f, 0.0f, 0.0f)), 0.0f, 0.1f);

    rig->poses = &Poses();
    object->SetActive(false);
    EXPECT_EQ(ProceduralRig::EnabledRigCount(), 0);
    RunFrames(3);
    object->SetActive(true);
    // One frame tells a restart from a fade: blending from 90 degrees over 12 frames would still
    // leave the arm near 82.
    RunFrames(1);
    EXPECT_LT(Quaternion::Angle(Arm().localRotation, Quaternion::Identity()), 0.1f)
        << "back from the pool in its idle pose at once";
}

TEST_F(ProceduralRigTest, PresentingLaterBuildsOnTheFirstPresentedFrame)
{
    RunFrames(5);
    EXPECT_EQ(rig->builds, 0);
    Application::SetPresenting(true);
    RunFrames(2);
    EXPECT_EQ(rig->builds, 1);
    Application::SetPresenting(false);
    // Speed asks for Run while nothing presents, so an arm still standing straight shows that
    // posing has stopped, not that the state stayed Idle.
    animator->SetFloat("Speed", 1.0f);
    RunFrames(30);
    EXPECT_LT(Quaternion::Angle(Arm().localRotation, Quaternion::Identity()), 0.1f)
        << "frozen while nothing presents";
}

TEST(RigPose, LerpBlendsEveryPart)
{
    RigPose from;
    RigPose to;
    // The two values sit in different parts and different fields, so a blend that skipped high
    // indexes or offsets would show. The untouched pose counts as zero, which makes the result
    // half of each value.
    to[3].euler = {10.0f, 20.0f, 30.0f};
    to[15].offset = {1.0f, 0.0f, -1.0f};
    RigPose half;
    RigPose::Lerp(from, to, 0.5f, half);
    EXPECT_EQ(half[3].euler, (Vector3{5.0f, 10.0f, 15.0f}));
    EXPECT_EQ(half[15].offset, (Vector3{0.5f, 0.0f, -0.5f}));
    // A single NaN component in one part is enough to make the whole pose not finite.
    half[0].euler.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(half.IsFinite());
}

} // namespace
