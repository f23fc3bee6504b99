// Animator playing an AnimatorController headless: transitions on every kind of condition, exit
// times, triggers, events called once per pass whatever the frame step, controller swaps, variants.

#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/MemoryAssets.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::World;
using testing_support::PrintTo;

// Stands in for a zombie: counts the routines its animation events call.
class Striker : public engine::Behaviour
{
public:
    int attacks = 0;
    int footsteps = 0;
    std::function<void()> onAttack;

    // The count goes up before the hook runs, so a hook that switches the state or the controller
    // in the middle of a frame still leaves this call counted.
    void Attack()
    {
        ++attacks;
        // Most tests set no hook, and calling an empty std::function throws
        // std::bad_function_call.
        if (onAttack)
        {
            onAttack();
        }
    }
    void Footstep() { ++footsteps; }
};

class AnimatorTest : public testing_support::WorldFixture
{
protected:
    // Parses a controller from JSON text and keeps it until the fixture is destroyed. The returned
    // reference stays valid when a test builds a second controller: the vector may move its
    // unique_ptrs, but the controllers they point to stay where they are.
    const AnimatorController& Controller(std::string_view text)
    {
        auto controller = std::make_unique<AnimatorController>();
        // The number of controllers built so far makes the path unique within a test: the first is
        // "Animation/Test 0", the next "Animation/Test 1".
        controller->path = "Animation/Test " + std::to_string(controllers.size());
        // The text has to parse: value() is taken without a check, so malformed JSON ends the test
        // here and not at a later expectation.
        const engine::AssetData data = engine::AssetData::Parse(text).value();
        engine::AssetReader reader = data.Reader(controller->path);
        controller->Read(reader);
        controllers.push_back(std::move(controller));
        return *controllers.back();
    }

    struct Rig
    {
        GameObject* object = nullptr;
        Animator* animator = nullptr;
        Striker* striker = nullptr;
    };

    // Puts the animator and its listener on one object and binds both event names used by the
    // controllers here. No frame has run when it returns, so a test can still set parameters that
    // the first frame will act on.
    static Rig MakeRig(const AnimatorController& controller, std::string name = "Zombie")
    {
        Rig rig;
        rig.object = GameObject::Create(std::move(name));
        rig.animator = rig.object->AddComponent<Animator>();
        rig.striker = rig.object->AddComponent<Striker>();
        rig.animator->SetController(&controller);
        rig.animator->AddEventHandler<&Striker::Attack>("Attack", rig.striker);
        rig.animator->AddEventHandler<&Striker::Footstep>("Footstep", rig.striker);
        return rig;
    }

    // Reads the state as it is now, without running a frame, so it can also check what a call such
    // as SetController or Rebind changes at once.
    static bool InState(const Animator& animator, std::string_view state)
    {
        return animator.GetCurrentStateInfo().IsName(state);
    }

private:
    // Destroyed after the fixture's TearDown has reset the world, so no animator outlives its controller.
    std::vector<std::unique_ptr<AnimatorController>> controllers;
};

// Shared by most tests, which depend on its numbers. The clips with events inside them last 1 s,
// so an event time reads the same as a fraction of the clip and as seconds. Death calls Attack at
// time 0, which makes each entry into Death countable. Lunge has no condition on its way out, only
// an exit time. A bool or trigger condition without a mode asks for true or set.
constexpr std::string_view ZombieController = R"json({
    "type": "AnimatorController",
    "parameters": [
        { "name": "Is Attacking", "type": "bool" },
        { "name": "IsDead", "type": "bool" },
        { "name": "Shoot", "type": "trigger" },
        { "name": "Forward Speed", "type": "float", "default": 0.0 }
    ],
    "defaultState": "Idle",
    "states": [
        { "name": "Idle", "clip": "Zombie Idle", "length": 2.0, "loop": true },
        { "name": "Walk", "clip": "Zombie Walk", "length": 1.0, "loop": true,
          "events": [ { "time": 0.25, "function": "Footstep" }, { "time": 0.75, "function": "Footstep" } ] },
        { "name": "Attack", "clip": "Zombie Attack", "length": 1.0, "loop": true,
          "events": [ { "time": 0.5, "function": "Attack" } ] },
        { "name": "Lunge", "clip": "Zombie Lunge", "length": 0.5, "loop": false },
        { "name": "Death", "clip": "Zombie Death", "length": 1.5, "loop": false,
          "events": [ { "time": 0.0, "function": "Attack" } ] }
    ],
    "transitions": [
        { "from": "any state", "to": "Death", "conditions": [ { "parameter": "IsDead", "mode": "true" } ] },
        { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Is Attacking" } ] },
        { "from": "Attack", "to": "Idle", "conditions": [ { "parameter": "Is Attacking", "mode": "false" } ] },
        { "from": "Idle", "to": "Walk",
          "conditions": [ { "parameter": "Forward Speed", "mode": "greater", "value": 0.1 } ] },
        { "from": "Walk", "to": "Idle",
          "conditions": [ { "parameter": "Forward Speed", "mode": "less", "value": 0.1 } ] },
        { "from": "Idle", "to": "Lunge", "conditions": [ { "parameter": "Shoot" } ] },
        { "from": "Lunge", "to": "Idle", "exitTime": 1.0, "duration": 0.2 }
    ]
})json";

// One frame after each change is enough, because an update checks the transitions before it plays
// the step.
TEST_F(AnimatorTest, starts_in_the_default_state_and_follows_a_bool_both_ways)
{
    Rig rig = MakeRig(Controller(ZombieController));
    RunFrames(3);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));

    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Attack"));

    rig.animator->SetBool("Is Attacking", false);
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));
}

TEST_F(AnimatorTest, a_float_threshold_switches_between_walking_and_standing)
{
    Rig rig = MakeRig(Controller(ZombieController));
    // Exactly on the threshold neither "greater" nor "less" holds, so the animator stays where it
    // is, here in Idle. 0.1f lies slightly above the double 0.1, so this expectation also needs
    // the threshold to be compared as a float.
    rig.animator->SetFloat("Forward Speed", 0.1f);
    RunFrames(2);
    EXPECT_TRUE(InState(*rig.animator, "Idle")) << "greater is strict";

    rig.animator->SetFloat("Forward Speed", 2.0f);
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Walk"));

    rig.animator->SetFloat("Forward Speed", 0.0f);
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));
}

// Shoot is set in Attack, whose only ways out test other parameters, so it has to wait there. It
// is used up later, when Idle's transition to Lunge takes it.
TEST_F(AnimatorTest, a_trigger_is_consumed_by_the_transition_it_takes_and_kept_while_none_uses_it)
{
    Rig rig = MakeRig(Controller(ZombieController));
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1);
    ASSERT_TRUE(InState(*rig.animator, "Attack"));

    rig.animator->SetTrigger("Shoot");
    RunFrames(5);
    EXPECT_TRUE(rig.animator->IsTriggerSet(Animator::StringToHash("Shoot"))) << "Attack has no use for it";

    // The way from Attack to Lunge takes two frames: the first goes to Idle and stops there
    // although Shoot is already set, the second goes on to Lunge. This holds because a frame takes
    // one transition, not a chain of them.
    rig.animator->SetBool("Is Attacking", false);
    RunFrames(1);
    ASSERT_TRUE(InState(*rig.animator, "Idle"));
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Lunge"));
    EXPECT_FALSE(rig.animator->IsTriggerSet(Animator::StringToHash("Shoot")));
}

// Follows the clock through a transition: the frame that enters a state also plays its whole step
// in it. The first 0.1 s frame therefore leaves Lunge at 0.1 s, and four more bring it to 0.5 s,
// its end.
TEST_F(AnimatorTest, a_clip_that_does_not_loop_leaves_at_its_exit_time_with_the_cross_fade_reported)
{
    Rig rig = MakeRig(Controller(ZombieController));
    rig.animator->SetTrigger("Shoot");
    RunFrames(1, 0.1f);
    ASSERT_TRUE(InState(*rig.animator, "Lunge"));

    // Lunge lasts 0.5 s: the frame that starts past its end leaves it.
    RunFrames(4, 0.1f);
    EXPECT_TRUE(InState(*rig.animator, "Lunge"));
    // This frame starts at 0.5 s, where the exit time of 1.0 (the whole clip) is reached, so it
    // moves to Idle first and then plays 0.1 s there.
    RunFrames(1, 0.1f);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));
    EXPECT_EQ(rig.animator->PreviousStateHash(), Animator::StringToHash("Lunge"));
    // 0.1 s played of a cross fade of 0.2 s gives 0.5.
    EXPECT_FLOAT_EQ(rig.animator->CrossFadeProgress(), 0.5f);
}

// IsDead stays true, so the condition of the any-state transition holds on every later frame as
// well. Taking it again would set Death back to 0 and call its event at time 0 each time.
TEST_F(AnimatorTest, an_any_state_transition_does_not_restart_the_state_it_leads_to)
{
    Rig rig = MakeRig(Controller(ZombieController));
    rig.animator->SetBool("IsDead", true);
    RunFrames(120);
    EXPECT_TRUE(InState(*rig.animator, "Death"));
    EXPECT_EQ(rig.striker->attacks, 1) << "the event at 0 of Death runs once, not on every frame";
    // The time of a clip that does not loop runs on past 1. It can get there only if Death was
    // never restarted on the way.
    EXPECT_GT(rig.animator->GetCurrentStateInfo().normalizedTime, 1.0f);
}

// --- Conditions of every mode ------------------------------------------------------------------------

struct ConditionCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* parameter; // declaration
    const char* condition;
    // Runs after the controller is set and before the only frame. An empty body leaves the
    // parameter at its declared or implied default.
    std::function<void(Animator&)> set;
    bool taken;
};

class AnimatorConditionTest : public AnimatorTest, public testing::WithParamInterface<ConditionCase>
{
};

// Splices one parameter and one condition into a controller of two states. No default state is
// named, so play starts in A, the first in the list. B has no way out, so being in B after one
// frame means that the transition was taken.
TEST_P(AnimatorConditionTest, a_transition_is_taken_exactly_when_its_condition_holds)
{
    const ConditionCase& condition = GetParam();
    std::string text = std::string(R"({ "type": "AnimatorController", "parameters": [ )") +
                       condition.parameter +
                       R"( ], "states": [ { "name": "A", "length": 1, "loop": true },
                                        { "name": "B", "length": 1, "loop": true } ],
                           "transitions": [ { "from": "A", "to": "B", "conditions": [ )" +
                       condition.condition + " ] } ] }";
    Rig rig = MakeRig(Controller(text));
    condition.set(*rig.animator);
    RunFrames(1);
    EXPECT_EQ(InState(*rig.animator, "B"), condition.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorConditionTest,
    testing::Values(
        ConditionCase{"bool_true_when_set", R"({ "name": "P", "type": "bool" })", R"({ "parameter": "P" })",
                      [](Animator& a) { a.SetBool("P", true); }, true},
        ConditionCase{"bool_true_by_default_value", R"({ "name": "P", "type": "bool", "default": true })",
                      R"({ "parameter": "P", "mode": "true" })", [](Animator&) {}, true},
        ConditionCase{"bool_false_when_set", R"({ "name": "P", "type": "bool" })",
                      R"({ "parameter": "P", "mode": "false" })", [](Animator& a) { a.SetBool("P", true); },
                      false},
        ConditionCase{"trigger_unset", R"({ "name": "P", "type": "trigger" })", R"({ "parameter": "P" })",
                      [](Animator&) {}, false},
        ConditionCase{"trigger_set", R"({ "name": "P", "type": "trigger" })",
                      R"({ "parameter": "P", "mode": "set" })", [](Animator& a) { a.SetTrigger("P"); }, true},
        ConditionCase{"float_less_strict", R"({ "name": "P", "type": "float", "default": 2 })",
                      R"({ "parameter": "P", "mode": "less", "value": 2 })", [](Animator&) {}, false},
        ConditionCase{"float_less", R"({ "name": "P", "type": "float", "default": 2 })",
                      R"({ "parameter": "P", "mode": "less", "value": 2 })",
                      [](Animator& a) { a.SetFloat("P", 1.9f); }, true},
        ConditionCase{"int_equals", R"({ "name": "P", "type": "int" })",
                      R"({ "parameter": "P", "mode": "equals", "value": 3 })",
                      [](Animator& a) { a.SetInteger("P", 3); }, true},
        ConditionCase{"int_equals_other", R"({ "name": "P", "type": "int" })",
                      R"({ "parameter": "P", "mode": "equals", "value": 3 })",
                      [](Animator& a) { a.SetInteger("P", 4); }, false},
        ConditionCase{"int_not_equals", R"({ "name": "P", "type": "int" })",
                      R"({ "parameter": "P", "mode": "notEquals", "value": 3 })",
                      [](Animator& a) { a.SetInteger("P", 4); }, true},
        ConditionCase{"int_greater", R"({ "name": "P", "type": "int" })",
                      R"({ "parameter": "P", "mode": "greater", "value": 3 })",
                      [](Animator& a) { a.SetInteger("P", 3); }, false}),
    [](const testing::TestParamInfo<ConditionCase>& param) { return std::string(param.param.name); });

// --- Events ------------------------------------------------------------------------------------------

struct StepCase
{
    float step;
    int frames;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const StepCase& step, std::ostream* out)
{
    *out << step.frames << " frames of " << step.step << " s";
}

class AnimatorEventStepTest : public AnimatorTest, public testing::WithParamInterface<StepCase>
{
};

// The number of hits must depend on the time played alone, not on how it is cut into frames. The
// frame that enters Attack plays its full step there, so the time in Attack is simply step times
// frames.
TEST_P(AnimatorEventStepTest, a_looping_event_runs_once_per_pass_through_its_time_whatever_the_step)
{
    const StepCase& step = GetParam();
    Rig rig = MakeRig(Controller(ZombieController));
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(step.frames, step.step);

    // Attack lasts 1 s with its hit frame at 0.5 s: passes at 0.5, 1.5, 2.5, ...
    float played = step.step * static_cast<float>(step.frames);
    // 30 frames of 0.07 s play 2.1 s: floor(1.6) + 1 = 2 passes. A single frame of 0.45 s gives
    // floor(-0.05) + 1 = 0, which is why floor is needed: a plain cast would cut -0.05 to 0 and
    // expect one hit. The totals keep clear of the half seconds, so float rounding cannot change
    // the result.
    int passes = static_cast<int>(std::floor(played - 0.5f)) + 1;
    EXPECT_EQ(rig.striker->attacks, passes);
    // For a looping state normalizedTime counts the finished loops too. With a clip of 1 s it
    // equals the seconds played; the tolerance covers the rounding summed up over many steps.
    EXPECT_NEAR(rig.animator->GetCurrentStateInfo().normalizedTime, played, 1e-3f);
}

// Steps of 0.75 s and 2.5 s end a frame exactly on a hit, at 1.5 s and 2.5 s, which must count in
// one frame and not in both. A step of 2.5 s also passes several loops at once.
INSTANTIATE_TEST_SUITE_P(Steps, AnimatorEventStepTest,
                         testing::Values(StepCase{1.0f / 60.0f, 140}, StepCase{0.07f, 30}, StepCase{0.3f, 10},
                                         StepCase{0.75f, 4}, StepCase{2.5f, 2}, StepCase{0.45f, 1}));

// Notes the routines its events call, in order.
class Journal : public engine::Behaviour
{
public:
    // One list for both routines, since separate counters could not show the order between them.
    std::vector<std::string> calls;
    void Lift() { calls.push_back("Lift"); }
    void Stamp() { calls.push_back("Stamp"); }
};

// The events are listed with the later one first, so the expected order cannot come from the order
// in the file.
TEST_F(AnimatorTest, the_events_of_a_loop_run_in_time_order_once_per_loop)
{
    const AnimatorController& controller = Controller(R"json({
        "type": "AnimatorController",
        "states": [ { "name": "Walk", "length": 1.0, "loop": true,
                      "events": [ { "time": 0.75, "function": "Stamp" }, { "time": 0.25, "function": "Lift" } ] } ]
    })json");
    auto* object = GameObject::Create("Walker");
    auto* animator = object->AddComponent<Animator>();
    auto* journal = object->AddComponent<Journal>();
    animator->SetController(&controller);
    animator->AddEventHandler<&Journal::Lift>("Lift", journal);
    // The other form of registration, with a ready-made action in place of a method and its
    // object.
    animator->AddEventHandler("Stamp", engine::Action<>::Bind<&Journal::Stamp>(journal));
    RunFrames(2, 1.0f);
    // Two whole loops give Lift and Stamp twice; the half loop from 2.0 to 2.5 s passes only Lift
    // at 2.25 s, which makes five calls.
    RunFrames(1, 0.5f);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Lift", "Stamp", "Lift", "Stamp", "Lift"}));

    // Removes by owner, so it takes both handlers, including the one added as an action. The next
    // second would otherwise pass Stamp at 2.75 s and Lift at 3.25 s.
    animator->RemoveEventHandlers(journal);
    RunFrames(1, 1.0f);
    EXPECT_EQ(journal->calls.size(), 5u);
}

// "Is Attacking" stays true, so one more frame would lead from Idle back to Attack. The checks
// therefore follow directly after the single frame.
TEST_F(AnimatorTest, a_handler_that_switches_state_drops_the_rest_of_the_frames_events)
{
    Rig rig = MakeRig(Controller(ZombieController));
    rig.striker->onAttack = [&] { rig.animator->Play("Idle"); };
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1, 3.0f); // would pass the hit frame three times
    EXPECT_EQ(rig.striker->attacks, 1);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));
}

// Two strikers listen to the same event, and both are called at 0.5 s. Once one of them is
// destroyed, the other must go on receiving it.
TEST_F(AnimatorTest, a_handler_whose_owner_is_destroyed_is_no_longer_called)
{
    Rig rig = MakeRig(Controller(ZombieController));
    auto* other = rig.object->AddComponent<Striker>();
    rig.animator->AddEventHandler<&Striker::Attack>("Attack", other);
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1, 0.6f);
    ASSERT_EQ(other->attacks, 1);

    World::Destroy(other); // gone at the end of the frame; a call after that is a use after free
    // Moves from 0.6 to 0.7 s, where no event lies, so that the frame ends and the striker is gone
    // before the next hit. The frame after it runs to 1.7 s and passes 1.5 s, the second hit of
    // the striker that is left. `other` must not be read from here on.
    RunFrames(1, 0.1f);
    RunFrames(1, 1.0f);
    EXPECT_EQ(rig.striker->attacks, 2);
}

TEST_F(AnimatorTest, an_event_without_a_handler_warns_once_per_controller)
{
    const AnimatorController& controller = Controller(ZombieController);
    // Starts after the controller has been read, so only warnings from here on are counted.
    Log::Capture capture;
    for (int i = 0; i < 3; ++i)
    {
        auto* object = GameObject::Create("Silent");
        auto* animator = object->AddComponent<Animator>();
        animator->SetController(&controller);
        animator->SetBool("Is Attacking", true);
    }
    // Three animators pass the hit frame three times each: nine events without a handler, and one
    // warning for the controller they share.
    RunFrames(3, 1.0f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Attack\""));
}

// --- Controllers, variants and the object's lifecycle -------------------------------------------------

constexpr std::string_view RifleController = R"json({
    "type": "AnimatorController",
    "parameters": [ { "name": "IsDead", "type": "bool" }, { "name": "Reload Time", "type": "float", "default": 0.5 } ],
    "defaultState": "Aim",
    "states": [ { "name": "Aim", "length": 1.0, "loop": true }, { "name": "Dead", "length": 1.0 } ],
    "transitions": [ { "from": "any state", "to": "Dead", "conditions": [ { "parameter": "IsDead" } ] } ]
})json";

// Shares only IsDead between the two controllers. Is Attacking is not declared by the rifle's, yet
// its value can still be read after the swap.
TEST_F(AnimatorTest, a_swapped_controller_starts_at_its_default_state_and_keeps_shared_parameters)
{
    Rig rig = MakeRig(Controller(ZombieController));
    const AnimatorController& rifle = Controller(RifleController);
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1);
    ASSERT_TRUE(InState(*rig.animator, "Attack"));

    rig.animator->SetController(&rifle);
    EXPECT_EQ(rig.animator->RuntimeAnimatorController(), &rifle);
    // No frame has run since the swap: SetController enters the default state itself.
    EXPECT_TRUE(InState(*rig.animator, "Aim"));
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Reload Time"), 0.5f) << "a new parameter gets its default";
    EXPECT_TRUE(rig.animator->GetBool("Is Attacking")) << "the game's values stay";

    rig.animator->SetBool("IsDead", true);
    RunFrames(1);
    EXPECT_TRUE(InState(*rig.animator, "Dead"));

    // Unlike a swap, Rebind also puts the parameters back to their defaults. That has to include
    // IsDead, or the any-state transition would lead to Dead again on the next frame.
    rig.animator->Rebind();
    EXPECT_FALSE(rig.animator->GetBool("IsDead"));
    EXPECT_TRUE(InState(*rig.animator, "Aim"));
}

// The 2.2 s frame would pass hits at 0.5 and 1.5 s. The swap at the first one drops the second,
// and the 1.7 s left of the frame are not played in the new controller, so Aim stands at 0.
TEST_F(AnimatorTest, a_controller_swapped_by_an_event_handler_plays_from_its_start)
{
    Rig rig = MakeRig(Controller(ZombieController));
    const AnimatorController& rifle = Controller(RifleController);
    rig.striker->onAttack = [&] { rig.animator->SetController(&rifle); };
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(1, 2.2f);
    EXPECT_EQ(rig.striker->attacks, 1);
    EXPECT_TRUE(InState(*rig.animator, "Aim"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, enabling_the_object_again_restarts_playback_but_keeps_the_parameters)
{
    Rig rig = MakeRig(Controller(ZombieController));
    rig.animator->SetBool("Is Attacking", true);
    RunFrames(10);
    ASSERT_TRUE(InState(*rig.animator, "Attack"));

    rig.object->SetActive(false);
    RunFrames(10);
    // Set while the object is inactive, and still in force afterwards. The checks below run
    // without a frame in between, so it is SetActive(true) that goes back to the default state at
    // time 0.
    rig.animator->SetBool("Is Attacking", false);
    rig.object->SetActive(true);
    EXPECT_TRUE(InState(*rig.animator, "Idle"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(rig.animator->GetBool("Is Attacking"));
}

// Attack picks its variant by a parameter, Death by chance. Swing has no events of its own and
// gets the state's, at 0.5. Bite brings its own, given in seconds: 0.2 s of a 2 s clip is a tenth
// of the way. The Fall clips differ in the letter after "Fall ", which the random test reads.
constexpr std::string_view VariantController = R"json({
    "type": "AnimatorController",
    "parameters": [ { "name": "Attack Index", "type": "int" } ],
    "states": [
        { "name": "Attack", "loop": true, "variantParameter": "Attack Index",
          "events": [ { "time": 0.5, "function": "Attack" } ],
          "variants": [ { "clip": "Swing", "length": 1.0 },
                        { "clip": "Bite", "length": 2.0, "events": [ { "seconds": 0.2, "function": "Attack" } ] } ] },
        { "name": "Death", "loop": true, "randomVariant": true,
          "variants": [ { "clip": "Fall Back", "length": 0.1 }, { "clip": "Fall Forward", "length": 0.1 },
                        { "clip": "Fall Left", "length": 0.1 }, { "clip": "Fall Right", "length": 0.1 } ] }
    ]
})json";

TEST_F(AnimatorTest, the_variant_follows_its_parameter_and_is_picked_again_at_every_loop)
{
    Rig rig = MakeRig(Controller(VariantController));
    EXPECT_EQ(rig.animator->CurrentClipName(), "Swing");
    RunFrames(3, 0.25f); // 0.75 s of Swing; its hit frame at 0.5 s
    EXPECT_EQ(rig.striker->attacks, 1);

    rig.animator->SetInteger("Attack Index", 1);
    EXPECT_EQ(rig.animator->CurrentClipName(), "Swing") << "the swing under way finishes";
    RunFrames(1, 0.25f); // Swing ends at 1.0 s and Bite starts
    EXPECT_EQ(rig.animator->CurrentClipName(), "Bite");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentStateInfo().length, 2.0f);
    RunFrames(1, 0.25f); // Bite's own hit frame at 0.2 s
    EXPECT_EQ(rig.striker->attacks, 2);

    // Bite stands at 0.25 s, and ten frames bring it to 2.75 s. Its loop ends at 2.0 s on the way,
    // so the variant is picked again with index 9, which is held to the last entry, 1.
    rig.animator->SetInteger("Attack Index", 9);
    RunFrames(10, 0.25f);
    EXPECT_EQ(rig.animator->CurrentClipName(), "Bite") << "an index past the list takes the last variant";
}

TEST_F(AnimatorTest, random_variants_repeat_for_the_same_seed)
{
    const AnimatorController& controller = Controller(VariantController);
    // Plays 24 loops of Death in a fresh world and returns one letter for each variant drawn.
    auto draw = [&](std::uint32_t seed)
    {
        World::Reset();
        // The stream is shared by all animators, so it is seeded before the rig exists and before
        // Play draws the first variant.
        Animator::RandomStream().SetSeed(seed);
        Rig rig = MakeRig(controller);
        rig.animator->Play("Death");
        std::string clips;
        for (int loop = 0; loop < 24; ++loop)
        {
            // Character 5 follows "Fall ": B, F, L or R.
            clips += rig.animator->CurrentClipName().substr(5, 1);
            // One frame is as long as each of the clips, so every frame ends a loop and brings a
            // new draw.
            RunFrames(1, 0.1f);
        }
        return clips;
    };
    std::string first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
    // The first and the last variant of the list both have to turn up, so the draw reaches both
    // ends. With a fixed seed the result is the same on every run.
    EXPECT_NE(first.find('B'), std::string::npos);
    EXPECT_NE(first.find('R'), std::string::npos);
}

// --- Loading ------------------------------------------------------------------------------------------

class AnimatorControllerFileTest : public AnimatorTest
{
protected:
    void Write(const std::string& resourcePath, std::string_view text) { assets.Write(resourcePath, text); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own set of files.
    testing_support::MemoryAssets assets;
};

// The first three transitions are dropped for different reasons: an unknown parameter, "equals" on
// a float, and neither a condition nor an exit time, which would be taken at once. Only the last,
// from Attack to Idle, stays.
TEST_F(AnimatorControllerFileTest, a_controller_loads_by_path_and_drops_the_transitions_it_cannot_trust)
{
    Write("Animation/Zombie Controller", R"json({
        "type": "AnimatorController",
        "parameters": [ { "name": "Is Attacking", "type": "bool" }, { "name": "Speed", "type": "float" } ],
        "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Attack", "length": -2,
                      "events": [ { "seconds": 3, "function": "Attack" } ] } ],
        "transitions": [
            { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Is Atacking" } ] },
            { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Speed", "mode": "equals", "value": 1 } ] },
            { "from": "Idle", "to": "Attack" },
            { "from": "Attack", "to": "Idle", "exitTime": 1 }
        ]
    })json");
    // Has to exist before SetController, which loads the file and reports its errors.
    Log::Capture capture;
    GameObject* object = GameObject::Create("Zombie");
    auto* animator = object->AddComponent<Animator>();
    // Errors in single entries do not fail the load: the controller is set with what is left.
    ASSERT_TRUE(animator->SetController("Animation/Zombie Controller"));

    const AnimatorController* controller = animator->RuntimeAnimatorController();
    ASSERT_EQ(controller->transitions.size(), 1u);
    // State index 1 is Attack, which shows that the transition kept is the fourth in the file. The
    // error texts below count by position in the file, not in the shortened list.
    EXPECT_EQ(controller->transitions[0].from, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Is Atacking"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "transitions[1].conditions[0]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "states[1].length"));
    // A state without variants holds its own clip as clips[0]. The length of -2 is refused and 1 s
    // is used in its place.
    ASSERT_EQ(controller->states[1].clips[0].events.size(), 1u);
    EXPECT_FLOAT_EQ(controller->states[1].clips[0].events[0].time, 1.0f) << "3 s into a 1 s clip: its end";

    // Dropping only the bad condition would leave a transition without any, free to be taken at
    // once. The whole transition has to go for Idle to hold.
    animator->SetBool("Is Attacking", true);
    RunFrames(5);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "the misspelt condition is never taken";
}

} // namespace
