// Tweens: easing curves, transform tweens that read their start when they start, loops and yoyos,
// punches and shakes that end where they began, sequences on one timeline, and killing by target.

#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/ExpectNear.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Quaternion;
using engine::Tween;
using engine::TweenHandle;
using engine::Vector3;
using engine::World;
using testing_support::ExpectNear;
using testing_support::PrintTo;

constexpr float Step = 0.1f; // frames of a tenth of a second keep the timelines readable

class TweenTest : public testing_support::WorldFixture
{
protected:
    static void Seconds(float seconds, float step = Step)
    {
        // Rounding to the nearest whole frame matters because the float quotient can land a hair
        // under an integer, and truncating it would drop a frame and shift every expectation that
        // follows. A time that is no multiple of the step runs to its nearest frame.
        RunFrames(static_cast<int>(std::lround(seconds / step)), step);
    }
};

// --- Easing ------------------------------------------------------------------------------------------

struct EaseCase
{
    Ease ease;
    const char* name;
    float t;
    // The value of the curve at progress t, not its end value; the end is 1 for every curve and is
    // checked apart.
    float expected;
};

// GoogleTest finds this by argument lookup when it prints a failing parameter; without it the case
// would appear as raw bytes.
void PrintTo(const EaseCase& ease, std::ostream* out)
{
    *out << ease.name << " at " << ease.t;
}

class EaseTest : public testing::TestWithParam<EaseCase>
{
};

TEST_P(EaseTest, the_curve_starts_at_0_ends_at_1_and_passes_its_known_point)
{
    const EaseCase& ease = GetParam();
    // Both ends are compared exactly, since a curve that ended at 0.9999 would leave a finished
    // tween short of its target. The known point in the middle gets a tolerance, as sines and
    // powers round.
    EXPECT_EQ(engine::Evaluate(ease.ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(ease.ease, 1.0f), 1.0f);
    EXPECT_EQ(engine::Evaluate(ease.ease, -0.5f), 0.0f) << "progress is clamped";
    EXPECT_EQ(engine::Evaluate(ease.ease, 1.5f), 1.0f) << "progress is clamped";
    EXPECT_NEAR(engine::Evaluate(ease.ease, ease.t), ease.expected, 1e-4f);
}

// The rows check each other. An out curve mirrors its in curve, so a pair taken at 0.5 adds up to
// 1: InBounce 0.234375 and OutBounce 0.765625. An in-out curve plays the in curve at double speed
// and half height during its first half, so InOutCubic at 0.25 is InCubic at 0.5 halved, 0.125 / 2
// = 0.0625. For the same reason the in-out elastic and back curves cross 0.5 at the middle.
INSTANTIATE_TEST_SUITE_P(Curves, EaseTest,
                         testing::Values(EaseCase{Ease::Linear, "Linear", 0.3f, 0.3f},
                                         EaseCase{Ease::InQuad, "InQuad", 0.5f, 0.25f},
                                         EaseCase{Ease::OutQuad, "OutQuad", 0.5f, 0.75f},
                                         EaseCase{Ease::InOutQuad, "InOutQuad", 0.25f, 0.125f},
                                         EaseCase{Ease::InCubic, "InCubic", 0.5f, 0.125f},
                                         EaseCase{Ease::OutCubic, "OutCubic", 0.5f, 0.875f},
                                         EaseCase{Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625f},
                                         EaseCase{Ease::InSine, "InSine", 0.5f, 1.0f - std::sqrt(0.5f)},
                                         EaseCase{Ease::OutSine, "OutSine", 0.5f, std::sqrt(0.5f)},
                                         EaseCase{Ease::InOutSine, "InOutSine", 0.25f,
                                                  (1.0f - std::sqrt(0.5f)) / 2.0f},
                                         EaseCase{Ease::InExpo, "InExpo", 0.5f, 0.03125f},
                                         EaseCase{Ease::OutExpo, "OutExpo", 0.5f, 0.96875f},
                                         EaseCase{Ease::InOutExpo, "InOutExpo", 0.25f, 0.015625f},
                                         // Elastic curves overshoot: the out curve's first swing goes past 1.
                                         EaseCase{Ease::InElastic, "InElastic", 0.9f, -0.25f},
                                         EaseCase{Ease::OutElastic, "OutElastic", 0.1f, 1.25f},
                                         EaseCase{Ease::InOutElastic, "InOutElastic", 0.5f, 0.5f},
                                         EaseCase{Ease::InBack, "InBack", 0.5f, -0.0876975f},
                                         EaseCase{Ease::OutBack, "OutBack", 0.5f, 1.0876975f},
                                         EaseCase{Ease::InOutBack, "InOutBack", 0.5f, 0.5f},
                                         EaseCase{Ease::InBounce, "InBounce", 0.5f, 0.234375f},
                                         EaseCase{Ease::OutBounce, "OutBounce", 0.5f, 0.765625f},
                                         EaseCase{Ease::InOutBounce, "InOutBounce", 0.25f, 0.1171875f}),
                         [](const testing::TestParamInfo<EaseCase>& param)
                         { return std::string(param.param.name); });

// --- Transform tweens ----------------------------------------------------------------------------------

TEST_F(TweenTest, a_move_ends_exactly_on_its_target_on_the_frame_its_time_is_up)
{
    GameObject* crate = GameObject::Create("Crate");
    // Neither 0.1 nor 0.3 has an exact float form, so computing the end as start plus difference
    // could miss the target by a rounding. The exact comparison below holds only if the last frame
    // lands on the target itself.
    crate->transform.SetPosition({0.1f, 0.0f, 0.0f});
    bool done = false;
    Tween::Move(crate->transform, {0.3f, 2.0f, -7.0f}, 1.0f)
        .SetEase(Ease::InOutSine)
        .OnComplete([&] { done = true; });
    // After 59 frames of 1/60 s the tween is at about 0.983 s and must still be running. The 60th
    // frame has to finish it, even though sixty rounded steps need not add up to exactly 1.
    RunFrames(59, 1.0f / 60.0f);
    EXPECT_FALSE(done);
    RunFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(crate->transform.Position(), (Vector3{0.3f, 2.0f, -7.0f}));
    // A finished tween also leaves the active set; one that reached its target but stayed listed
    // would fail here.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, a_delayed_tween_starts_from_where_its_object_is_when_the_delay_ends)
{
    GameObject* crate = GameObject::Create("Crate");
    Tween::MoveLocal(crate->transform, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.3f);
    // Moved 0.3 s into the 0.5 s delay, while the tween is still waiting. The move then runs from
    // 4 to 10, so halfway it stands at 4 + 6 * 0.5 = 7; a start read at creation would give 5.
    crate->transform.localPosition = {4.0f, 0.0f, 0.0f};
    Seconds(0.7f); // 0.5 s into the move
    ExpectNear(crate->transform.localPosition, {7.0f, 0.0f, 0.0f});
}

TEST_F(TweenTest, rotations_take_the_short_way_unless_told_to_turn_beyond_a_full_circle)
{
    GameObject* turret = GameObject::Create("Turret");
    // A turn to 270 degrees is the same pose as one to -90, so the short way goes backwards and
    // passes -45 at half time. The long way would be at 135 there.
    Tween::Rotate(turret->transform, Vector3{0.0f, 270.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // The poses are compared by the angle between them, not by components, because a quaternion
    // and its negation describe the same rotation.
    EXPECT_NEAR(Quaternion::Angle(turret->transform.Rotation(), Quaternion::Euler(0.0f, -45.0f, 0.0f)), 0.0f,
                0.05f);
    Seconds(0.5f);
    EXPECT_NEAR(Quaternion::Angle(turret->transform.Rotation(), Quaternion::Euler(0.0f, 270.0f, 0.0f)), 0.0f,
                0.05f);

    GameObject* lamp = GameObject::Create("Lamp");
    // As a pose, 720 degrees equals no turn at all, so the short way would leave the lamp still.
    // This mode has to interpolate the angle itself: 720 * 0.3 = 216.
    Tween::RotateLocal(lamp->transform, Vector3{0.0f, 720.0f, 0.0f}, 1.0f, engine::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Seconds(0.3f); // 216 degrees, past the half turn the short way could not reach
    EXPECT_NEAR(Quaternion::Angle(lamp->transform.localRotation, Quaternion::Euler(0.0f, 216.0f, 0.0f)), 0.0f,
                0.05f);
}

TEST_F(TweenTest, an_elastic_scale_overshoots_and_settles_on_its_target)
{
    GameObject* car = GameObject::Create("Toy Car");
    car->transform.localScale = Vector3::Zero();
    Tween::Scale(car->transform, 1.0f, 0.6f).SetEase(Ease::OutElastic);
    float largest = 0.0f;
    // 36 frames of 1/60 s are the whole 0.6 s. The curve is near 1.25 a tenth of the way in, at
    // 0.06 s, so looking at each frame catches the overshoot and the limit of 1.05 leaves room for
    // frames that miss the peak.
    for (int frame = 0; frame < 36; ++frame)
    {
        RunFrames(1, 1.0f / 60.0f);
        largest = std::max(largest, car->transform.localScale.x);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(car->transform.localScale, Vector3::One());
}

// --- Loops ---------------------------------------------------------------------------------------------

struct LoopCase
{
    const char* name;
    // Passes in total, not extra repeats: 2 with a yoyo is once out and once back. A value of -1
    // loops without end.
    int loops;
    LoopType type;
    float seconds;
    float expected;
    // Whether the tween should still be running after the given seconds; the test derives the
    // expected number of completions from it.
    bool active;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class TweenLoopTest : public TweenTest, public testing::WithParamInterface<LoopCase>
{
};

TEST_P(TweenLoopTest, a_looping_value_is_where_its_pass_puts_it)
{
    const LoopCase& loop = GetParam();
    // Starts outside the 0 to 10 range, so a setter that is never called cannot pass for a case
    // that expects 0.
    float value = -1.0f;
    int completions = 0;
    // With no target object the tween belongs to nothing in the world and reaches the outside only
    // through its setter.
    Tween::Value(nullptr, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(loop.loops, loop.type)
        .OnComplete([&] { ++completions; });
    Seconds(loop.seconds);
    EXPECT_NEAR(value, loop.expected, 1e-3f);
    EXPECT_EQ(Tween::ActiveCount() == 1, loop.active);
    // Completion belongs to the whole tween, not to a pass: three finished passes report once, and
    // an endless loop has reported nothing.
    EXPECT_EQ(completions, loop.active ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, TweenLoopTest,
    testing::Values(LoopCase{"restart_second_pass", 3, LoopType::Restart, 1.3f, 3.0f, true},
                    LoopCase{"restart_done_on_end", 3, LoopType::Restart, 3.5f, 10.0f, false},
                    LoopCase{"yoyo_on_the_way_back", 2, LoopType::Yoyo, 1.3f, 7.0f, true},
                    LoopCase{"yoyo_even_count_ends_at_start", 2, LoopType::Yoyo, 2.5f, 0.0f, false},
                    LoopCase{"yoyo_odd_count_ends_at_end", 3, LoopType::Yoyo, 3.2f, 10.0f, false},
                    LoopCase{"endless_yoyo_never_ends", -1, LoopType::Yoyo, 101.4f, 6.0f, true},
                    LoopCase{"endless_restart_never_ends", -1, LoopType::Restart, 50.2f, 2.0f, true}),
    [](const testing::TestParamInfo<LoopCase>& param) { return std::string(param.param.name); });

TEST_F(TweenTest, a_yoyo_plays_its_ease_backwards_on_the_way_back)
{
    float value = 0.0f;
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    Seconds(0.3f);
    float forward = value;
    // Now at 1.7 s, 0.7 into the way back, which equals progress 0.3 on the way out, so both give
    // 0.3 squared, 0.09. Easing the return as a fresh pass from 1 to 0 would give 1 - 0.49 = 0.51
    // instead.
    Seconds(1.4f); // 0.3 s before the end of the way back
    EXPECT_NEAR(value, forward, 1e-4f);
    EXPECT_NEAR(forward, 0.09f, 1e-4f);
}

// --- Punches and shakes ---------------------------------------------------------------------------------

TEST_F(TweenTest, a_punch_swings_both_ways_and_ends_exactly_where_it_began)
{
    GameObject* button = GameObject::Create("Button");
    button->transform.localScale = {1.0f, 1.0f, 1.0f};
    Tween::PunchScale(button->transform, {0.5f, 0.5f, 0.0f}, 1.0f, 4, 0.5f);
    float largest = 1.0f;
    float smallest = 1.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrames(1, 1.0f / 60.0f);
        largest = std::max(largest, button->transform.localScale.x);
        smallest = std::min(smallest, button->transform.localScale.x);
        // The punch has no z part, so z must keep its value exactly on each frame, not just at the
        // end.
        EXPECT_EQ(button->transform.localScale.z, 1.0f);
    }
    EXPECT_NEAR(largest, 1.5f, 0.05f) << "the first swing reaches the full punch";
    EXPECT_LT(smallest, 0.9f) << "elasticity swings it back past the start";
    // With an elasticity of 0.5 the swing back is at most half of the 0.5 punch, which puts the
    // lowest scale at 0.75; the limit of 0.7 leaves a little slack.
    EXPECT_GT(smallest, 0.7f) << "by at most half the punch";
    EXPECT_EQ(button->transform.localScale, Vector3::One());
}

TEST_F(TweenTest, a_shake_stays_within_its_strength_repeats_for_a_seed_and_ends_at_rest)
{
    // Plays one complete shake in a reset world and returns its offsets frame by frame, so two
    // runs can be compared as whole paths. The seed is set before the shake is created, which
    // leaves no draw from the stream outside its control.
    auto shake = [&](std::uint32_t seed)
    {
        World::Reset();
        Tween::RandomStream().SetSeed(seed);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform.localPosition = {0.0f, 5.0f, -3.0f};
        Tween::ShakePosition(camera->transform, 0.5f, {0.3f, 0.3f, 0.3f}, 10, 90.0f, true);
        std::vector<Vector3> path;
        for (int frame = 0; frame < 30; ++frame)
        {
            RunFrames(1, 1.0f / 60.0f);
            Vector3 offset = camera->transform.localPosition - Vector3{0.0f, 5.0f, -3.0f};
            // Strength bounds each axis on its own, not the length of the offset. The small extra
            // covers rounding from adding the rest position and subtracting it again.
            EXPECT_LE(std::fabs(offset.x), 0.3f + 1e-5f);
            EXPECT_LE(std::fabs(offset.y), 0.3f + 1e-5f);
            EXPECT_LE(std::fabs(offset.z), 0.3f + 1e-5f);
            path.push_back(offset);
        }
        // The 30th frame is the 0.5 s end, where the camera must be back at its rest position
        // exactly, with no leftover drift.
        EXPECT_EQ(path.back(), Vector3::Zero());
        return path;
    };
    std::vector<Vector3> first = shake(11);
    // Guards the comparison below: a shake that never moved would repeat perfectly for any seed.
    EXPECT_GT(first[4].Magnitude(), 0.05f);
    EXPECT_EQ(shake(11), first);
    EXPECT_NE(shake(12), first);
}

// --- Sequences -----------------------------------------------------------------------------------------

TEST_F(TweenTest, a_sequence_plays_its_steps_on_one_timeline_each_from_where_the_last_ended)
{
    GameObject* drone = GameObject::Create("Drone");
    std::vector<std::string> calls;
    float fill = 0.0f;
    engine::Sequence sequence = Tween::CreateSequence();
    // The steps fall on the timeline like this: first move 0 to 1 s, the joined scale 0 to 0.5 s
    // because Join shares the start of the step before it, a hold until 1.5 s, the "held" callback
    // there, and the second move until 2.5 s. Insert and InsertCallback take absolute times, so
    // the fade runs from 0.2 to 0.6 s and "late" falls on the very end; neither lengthens the
    // sequence.
    sequence.Append(Tween::MoveLocal(drone->transform, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Join(Tween::Scale(drone->transform, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("held"); })
        .Append(Tween::MoveLocal(drone->transform, {3.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Insert(0.2f, Tween::Fade(drone, fill, 1.0f, 0.4f).SetEase(Ease::Linear))
        .InsertCallback(2.5f, [&] { calls.push_back("late"); });
    sequence.OnComplete([&] { calls.push_back("done"); });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);

    Seconds(0.5f);
    ExpectNear(drone->transform.localPosition, {0.5f, 0.0f, 0.0f});
    ExpectNear(drone->transform.localScale, {2.0f, 2.0f, 2.0f});
    // The fade started at 0.2 s, so at 0.5 s it has done 0.3 of its 0.4 s, which is 0.75.
    EXPECT_NEAR(fill, 0.75f, 1e-4f);
    Seconds(0.8f); // 1.3 s: holding
    ExpectNear(drone->transform.localPosition, {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(calls.empty());
    Seconds(0.5f); // 1.8 s: 0.3 s into the second move, which starts from 1
    EXPECT_EQ(calls, (std::vector<std::string>{"held"}));
    ExpectNear(drone->transform.localPosition, {1.6f, 0.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_EQ(drone->transform.localPosition, (Vector3{3.0f, 0.0f, 0.0f}));
    // A callback placed on the last moment still runs, and it runs before the sequence reports its
    // own completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"held", "late", "done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, a_restarting_sequence_rewinds_its_tweens_and_runs_its_callbacks_every_loop)
{
    GameObject* arrow = GameObject::Create("Arrow");
    int bounces = 0;
    engine::Sequence sequence = Tween::CreateSequence();
    sequence.AppendCallback([&] { ++bounces; })
        .Append(Tween::MoveLocal(arrow->transform, {0.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Scale(arrow->transform, 3.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(3, LoopType::Restart);
    // One loop lasts 0.5 + 0.5 = 1 s, so the leading callback has run at 0 and at 1 s. The move is
    // at 0.2 / 0.5 = 0.4 because it replays from its first start; reading the start anew would
    // make it go from 1 to 1 and stand still.
    Seconds(1.2f); // 0.2 s into the second loop
    EXPECT_EQ(bounces, 2);
    ExpectNear(arrow->transform.localPosition, {0.0f, 0.4f, 0.0f});
    ExpectNear(arrow->transform.localScale, Vector3::One()); // rewound to its start
    Seconds(5.0f);
    EXPECT_EQ(bounces, 3);
    // The rewind happens only between loops: after the third the tweens keep their end values.
    EXPECT_EQ(arrow->transform.localScale, (Vector3{3.0f, 3.0f, 3.0f}));
}

TEST_F(TweenTest, an_endless_wobble_holds_still_after_its_turns_and_then_starts_again)
{
    GameObject* button = GameObject::Create("Button");
    engine::Sequence wobble = Tween::CreateSequence(button);
    wobble
        .Append(
            Tween::RotateLocal(button->transform, Vector3{0.0f, 0.0f, -20.0f}, 0.1f).SetEase(Ease::Linear))
        .Append(Tween::RotateLocal(button->transform, Vector3{0.0f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::Linear))
        .AppendInterval(1.0f)
        .SetLoops(-1);
    // The angle between two poses has no sign, so the swing to -20 degrees reads as 20.
    auto angle = [&] { return Quaternion::Angle(button->transform.localRotation, Quaternion::Identity()); };
    Seconds(0.1f);
    EXPECT_NEAR(angle(), 20.0f, 0.5f);
    Seconds(0.6f); // 0.7 s: holding the rest pose
    EXPECT_NEAR(angle(), 0.0f, 0.01f);
    // A pass is 0.1 + 0.1 + 1.0 = 1.2 s long, with the trailing interval counted as part of it.
    // Without that, the wobble would repeat with no pause.
    Seconds(0.6f); // 1.3 s: 0.1 s into the second pass
    EXPECT_NEAR(angle(), 20.0f, 0.5f);
    EXPECT_TRUE(wobble.IsActive());
    wobble.Kill();
    Seconds(0.1f);
    EXPECT_NEAR(angle(), 20.0f, 0.5f) << "a killed wobble stops where it is";
}

TEST_F(TweenTest, a_yoyo_sequence_walks_its_timeline_back)
{
    GameObject* panel = GameObject::Create("Panel");
    engine::Sequence sequence = Tween::CreateSequence();
    sequence.Append(Tween::MoveLocal(panel->transform, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::MoveLocal(panel->transform, {2.0f, 4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Yoyo);
    // The timeline is 2 s long, so 2.5 s of play stands at 1.5 s on it, halfway up the second
    // move. At 3.5 s it stands at 0.5 s, where the first move must still run from its original
    // start, and the third pass begins at 4 s.
    Seconds(2.5f); // half a second back from the end
    ExpectNear(panel->transform.localPosition, {2.0f, 2.0f, 0.0f});
    Seconds(1.0f); // 3.5 s: back into the first move
    ExpectNear(panel->transform.localPosition, {1.0f, 0.0f, 0.0f});
    Seconds(1.0f); // 4.5 s: forward again
    ExpectNear(panel->transform.localPosition, {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(sequence.IsActive());
}

TEST_F(TweenTest, killing_a_target_stops_the_sequences_that_animate_it)
{
    GameObject* holder = GameObject::Create("Camera Holder");
    GameObject* other = GameObject::Create("Other");
    bool called = false;
    engine::Sequence sequence = Tween::CreateSequence();
    sequence.Append(Tween::MoveLocal(other->transform, {0.0f, 0.0f, 5.0f}, 1.0f))
        .Append(Tween::MoveLocal(holder->transform, {0.0f, 0.0f, 5.0f}, 1.0f))
        .AppendCallback([&] { called = true; });
    TweenHandle spin = Tween::Rotate(other->transform, Vector3{0.0f, 90.0f, 0.0f}, 1.0f);
    Seconds(0.5f);

    EXPECT_TRUE(Tween::IsTweening(holder));
    // The holder's own step would begin only at 1 s, yet the sequence already counts as animating
    // it. Killing stops the whole sequence and counts it as one, not once per step.
    EXPECT_EQ(Tween::Kill(holder->transform), 1);
    EXPECT_FALSE(sequence.IsActive());
    // The spin shares its target with the sequence's first step, but it is a tween of its own and
    // must survive.
    EXPECT_TRUE(spin.IsActive());
    Vector3 stopped = other->transform.localPosition;
    Seconds(3.0f);
    EXPECT_EQ(other->transform.localPosition, stopped);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, destroying_a_target_ends_its_tweens_and_the_sequences_holding_them)
{
    GameObject* rocket = GameObject::Create("Rocket");
    int fired = 0;
    engine::Sequence sequence = Tween::CreateSequence();
    sequence.Append(Tween::MoveLocal(rocket->transform, {0.0f, -10.0f, 0.0f}, 1.0f))
        .AppendCallback([&] { ++fired; });
    // The last argument ties the call to the rocket. Without a target the call would fire at 0.5 s
    // although the rocket is gone.
    Tween::DelayedCall(
        0.5f, [&] { ++fired; }, rocket);
    Seconds(0.2f);
    World::Destroy(rocket);
    // Runs past both the delayed call at 0.5 s and the sequence's callback at 1 s, so a survivor
    // would have had time to fire.
    Seconds(2.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, completing_jumps_to_the_end_values_and_runs_the_completions)
{
    GameObject* bar = GameObject::Create("Bar");
    float fill = 0.0f;
    int completions = 0;
    engine::Sequence sequence = Tween::CreateSequence(bar);
    sequence.Append(Tween::Fade(bar, fill, 1.0f, 2.0f).OnComplete([&] { ++completions; }))
        .Append(Tween::Scale(bar->transform, 0.5f, 1.0f))
        .OnComplete([&] { ++completions; });
    TweenHandle endless = Tween::MoveLocal(bar->transform, {4.0f, 0.0f, 0.0f}, 1.0f)
                              .SetLoops(-1, LoopType::Yoyo)
                              .OnComplete([&] { ++completions; });
    Seconds(1.3f); // the endless move is on its way back
    // The true asks for completion instead of a plain stop. Two things are counted, the sequence
    // and the endless move, while the three completions come from the fade inside the sequence,
    // the sequence itself and the move. The scale step has not begun at 1.3 s and must still reach
    // its end value.
    EXPECT_EQ(Tween::Kill(bar, true), 2);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(bar->transform.localScale, (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(bar->transform.localPosition, (Vector3{4.0f, 0.0f, 0.0f}))
        << "an endless yoyo ends going forward";
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, a_tween_started_or_placed_already_cannot_join_a_sequence)
{
    GameObject* box = GameObject::Create("Box");
    TweenHandle running = Tween::MoveLocal(box->transform, {1.0f, 0.0f, 0.0f}, 1.0f);
    Seconds(0.1f);
    engine::Sequence first = Tween::CreateSequence();
    // The running tween is refused, which shows as a duration still at 0 where an accepted one
    // would have made it 1.
    first.Append(running);
    EXPECT_FLOAT_EQ(first.Duration(), 0.0f);

    TweenHandle fresh = Tween::Scale(box->transform, 2.0f, 1.0f);
    engine::Sequence second = Tween::CreateSequence();
    second.Append(fresh);
    // The second sequence holds this tween already; a second place would put it under two
    // timelines at once.
    first.Append(fresh);
    EXPECT_FLOAT_EQ(second.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(first.Duration(), 0.0f);
}

TEST_F(TweenTest, a_delayed_call_on_real_time_fires_while_the_game_is_paused_and_a_scaled_one_waits)
{
    int real = 0;
    int scaled = 0;
    Tween::DelayedCall(0.5f, [&] { ++real; }).SetRealTime();
    Tween::DelayedCall(0.5f, [&] { ++scaled; });
    engine::Time::SetTimeScale(0.0f);
    // The checks at 0.4 and 0.6 s bracket the 0.5 s delay, so the real-time call is shown to fire
    // neither early nor late.
    Seconds(0.4f);
    EXPECT_EQ(real, 0);
    Seconds(0.2f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    engine::Time::SetTimeScale(1.0f);
    // Paused time did not count for the scaled call, so it needs its full 0.5 s from here. The
    // real-time call must not fire again.
    Seconds(0.6f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, a_real_time_tween_runs_while_the_game_is_paused)
{
    float scaled = 0.0f;
    float real = 0.0f;
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
    engine::Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    // Exact, because a time scale of 0 gives the scaled tween no progress whatsoever, not merely a
    // little.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

} // namespace
