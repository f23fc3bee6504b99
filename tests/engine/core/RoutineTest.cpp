// Routines: when they resume, and that they end with the behaviour that owns them.

#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitForRoutine;
using engine::WaitUntil;
using engine::World;
using testing::ElementsAre;
using testing_support::MakeProbe;
using testing_support::PrintTo;
using testing_support::Probe;

// What a routine did: how often it resumed and whether its frame (with its locals) was destroyed.
struct Tally
{
    int resumes = 0;
    int framesDestroyed = 0;
};

// As a local of a routine, the guard lives in the coroutine frame. Its destructor runs when the
// routine ends by itself and also when a suspended routine is destroyed, which makes both cases
// countable.
struct FrameGuard
{
    // Not owned; the tally has to outlive the coroutine frame, because the destructor writes to
    // it.
    Tally* tally;
    ~FrameGuard() { ++tally->framesDestroyed; }
};

// This loop has no end of its own, so only stopping the routine from outside can destroy its frame
// and raise framesDestroyed.
Routine CountFrames(Tally* tally)
{
    FrameGuard guard{tally};
    while (true)
    {
        co_await NextFrame{};
        ++tally->resumes;
    }
}

Routine Steps(std::vector<std::string>* steps)
{
    steps->push_back("before the wait");
    co_await NextFrame{};
    steps->push_back("after the wait");
}

// The routine ends in the frame of its last resume: WaitFrames(3) is over during the third frame.
// With 0 it ends without waiting at all.
Routine WaitFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        co_await NextFrame{};
    }
}

Routine ResumeAfter(RoutineHandle other, Tally* tally)
{
    co_await WaitForRoutine{other};
    ++tally->resumes;
}

// The flag is read through the pointer at each check, so a test can change it between frames. It
// must stay alive for as long as the routine waits.
Routine WaitForGate(const bool* open, Tally* tally)
{
    co_await WaitUntil{[open] { return *open; }};
    ++tally->resumes;
}

// The condition itself has a side effect: checking it starts a further routine on the same owner
// while waiting routines are being processed. A valid handle counts as true, so the first check
// already ends the wait.
Routine StartAnotherWhenChecked(Probe* owner, Tally* tally)
{
    co_await WaitUntil{[owner] { return owner->StartRoutine(WaitFrames(5)).IsValid(); }};
    ++tally->resumes;
}

// Tallies live in the fixture: routines still waiting when the test ends are destroyed by TearDown.
class Routines : public testing_support::WorldFixture
{
protected:
    Tally tally;
};

TEST_F(Routines, ARoutineRunsAtOnceUpToItsFirstWaitAndEndsAfterItsLastStep)
{
    Probe* owner = MakeProbe("Owner");
    std::vector<std::string> steps;

    // No frame has run yet, so the first entry can only come from inside StartRoutine. The second
    // needs the frame below.
    RoutineHandle handle = owner->StartRoutine(Steps(&steps));
    EXPECT_THAT(steps, ElementsAre("before the wait"));
    EXPECT_TRUE(handle.IsRunning());

    RunFrames(1);
    EXPECT_THAT(steps, ElementsAre("before the wait", "after the wait"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, NextFrameResumesOncePerFrameAndNeverInTheFrameThatWaited)
{
    Probe* owner = MakeProbe("Owner");
    // The routine starts in the middle of frame 1 and waits there. It must not be picked up again
    // later in that frame, so the count is 0 after one frame and 3 after three more.
    owner->onUpdate = [this](Probe& self)
    {
        if (engine::Time::FrameCount() == 1)
        {
            self.StartRoutine(CountFrames(&tally));
        }
    };

    RunFrames(1);
    EXPECT_EQ(tally.resumes, 0);
    RunFrames(3);
    EXPECT_EQ(tally.resumes, 3);
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrameAndResumesOnceTheConditionHolds)
{
    Probe* owner = MakeProbe("Owner");
    // The condition holds from the start, yet the count stays 0 until a frame runs: reaching the
    // wait does not check the condition on the spot.
    bool open = true;
    owner->StartRoutine(WaitForGate(&open, &tally));
    EXPECT_EQ(tally.resumes, 0);
    RunFrames(1);
    EXPECT_EQ(tally.resumes, 1);

    open = false;
    owner->StartRoutine(WaitForGate(&open, &tally));
    RunFrames(5);
    EXPECT_EQ(tally.resumes, 1);
    open = true;
    RunFrames(1);
    EXPECT_EQ(tally.resumes, 2);
}

TEST_F(Routines, WaitForRoutineResumesOnceTheOtherRoutineEnds)
{
    Probe* owner = MakeProbe("Owner");
    // The waiting routine must resume in the very frame in which this one ends, the third, and not
    // one frame later.
    RoutineHandle reload = owner->StartRoutine(WaitFrames(3));
    owner->StartRoutine(ResumeAfter(reload, &tally));

    RunFrames(2);
    EXPECT_EQ(tally.resumes, 0);
    RunFrames(1);
    EXPECT_EQ(tally.resumes, 1);
}

TEST_F(Routines, WaitForRoutineResumesWhenTheOtherRoutineIsStoppedAndContinuesAtOnceWhenItIsOver)
{
    Probe* owner = MakeProbe("Owner");
    RoutineHandle endless = owner->StartRoutine(WaitFrames(1000));
    owner->StartRoutine(ResumeAfter(endless, &tally));
    // Being stopped counts as ending: a routine waiting for this one is released in the next frame
    // instead of waiting forever.
    owner->StopRoutine(endless);
    RunFrames(1);
    EXPECT_EQ(tally.resumes, 1);

    // The other routine is already over, so there is nothing to wait for. The routine runs to its
    // end inside StartRoutine, and the count goes up without a frame.
    owner->StartRoutine(ResumeAfter(endless, &tally));
    EXPECT_EQ(tally.resumes, 2);
}

TEST_F(Routines, AWaitConditionMayStartAnotherRoutine)
{
    Probe* owner = MakeProbe("Owner");
    owner->StartRoutine(StartAnotherWhenChecked(owner, &tally));

    RunFrames(1);

    EXPECT_EQ(tally.resumes, 1);
}

// --- Stopping ------------------------------------------------------------------------------------

struct StopCase
{
    // Used as the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
    // comes in as arguments.
    void (*stop)(Probe& owner, const RoutineHandle& handle);
    // Resumes in the frame right after the stop: a destroy takes effect at the end of that frame, so
    // the routine still runs once in it.
    int resumesInTheNextFrame;
};

// The ParentDeactivated row follows Parent() without a check, so the owner has to be a child of
// another object. The test provides that by putting Gunner under Squad.
const StopCase stopCases[] = {
    {"StopRoutine", [](Probe& owner, const RoutineHandle& handle) { owner.StopRoutine(handle); }, 0},
    {"StopAllRoutines", [](Probe& owner, const RoutineHandle&) { owner.StopAllRoutines(); }, 0},
    {"Disabled", [](Probe& owner, const RoutineHandle&) { owner.SetEnabled(false); }, 0},
    {"DisabledAndEnabledAgain",
     [](Probe& owner, const RoutineHandle&)
     {
         // Enabling the behaviour again must not bring the routine back, so this row expects 0
         // further resumes, just like plain disabling.
         owner.SetEnabled(false);
         owner.SetEnabled(true);
     },
     0},
    {"Deactivated", [](Probe& owner, const RoutineHandle&) { owner.GetGameObject().SetActive(false); }, 0},
    {"ParentDeactivated",
     [](Probe& owner, const RoutineHandle&)
     { owner.GetTransform().Parent()->GetGameObject().SetActive(false); },
     0},
    {"BehaviourDestroyed", [](Probe& owner, const RoutineHandle&) { World::Destroy(&owner); }, 1},
    {"ObjectDestroyed", [](Probe& owner, const RoutineHandle&) { World::Destroy(&owner.GetGameObject()); },
     1},
    {"ObjectDestroyedImmediately",
     [](Probe& owner, const RoutineHandle&) { World::DestroyImmediate(&owner.GetGameObject()); }, 0},
};

class RoutineStops : public testing_support::WorldFixture, public testing::WithParamInterface<StopCase>
{
protected:
    Tally tally;
};

TEST_P(RoutineStops, ARoutineEndsForGoodWithItsBehaviourAndItsLocalsAreDestroyed)
{
    Probe* squad = MakeProbe("Squad");
    Probe* owner = MakeProbe("Gunner", &squad->GetTransform());
    RoutineHandle handle = owner->StartRoutine(CountFrames(&tally));
    RunFrames(2);
    ASSERT_EQ(tally.resumes, 2);

    // From here on the owner may be gone, as after DestroyImmediate, so the rest of the test reads
    // only the handle and the tally.
    GetParam().stop(*owner, handle);
    RunFrames(1);
    EXPECT_EQ(tally.resumes, 2 + GetParam().resumesInTheNextFrame);
    // Further frames show that the routine has ended for good and did not merely skip a frame.
    RunFrames(3);

    EXPECT_EQ(tally.resumes, 2 + GetParam().resumesInTheNextFrame);
    EXPECT_FALSE(handle.IsRunning());
    // Exactly 1: a count of 0 would mean that the frame leaked, and 2 that it was destroyed twice.
    EXPECT_EQ(tally.framesDestroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineStops, testing::ValuesIn(stopCases),
                         [](const testing::TestParamInfo<StopCase>& param) { return param.param.name; });

// A routine that takes its own owner out of play, then tries to go on.
Routine TakeOwnerOutOfPlay(Probe* owner, void (*action)(Probe&), Tally* tally)
{
    FrameGuard guard{tally};
    co_await NextFrame{};
    ++tally->resumes;
    // The action runs while this coroutine is executing, and in the immediate case it destroys the
    // owner during the call. Nothing after this line may use the owner; the tally is still valid
    // because it belongs to the fixture.
    action(*owner);
    co_await NextFrame{};
    // Must not be reached for any of the actions. The tests expect a count of 1, which is the
    // increment before the action.
    ++tally->resumes;
}

struct SelfStopCase
{
    const char* name;
    void (*action)(Probe& owner);
};

const SelfStopCase selfStopCases[] = {
    {"DeactivatesItsObject", [](Probe& owner) { owner.GetGameObject().SetActive(false); }},
    {"DisablesItsBehaviour", [](Probe& owner) { owner.SetEnabled(false); }},
    {"DeactivatesItsParent",
     [](Probe& owner) { owner.GetTransform().Parent()->GetGameObject().SetActive(false); }},
    {"DestroysItsObject", [](Probe& owner) { World::Destroy(&owner.GetGameObject()); }},
    {"DestroysItsObjectImmediately", [](Probe& owner) { World::DestroyImmediate(&owner.GetGameObject()); }},
};

class RoutineSelfStops : public testing_support::WorldFixture,
                         public testing::WithParamInterface<SelfStopCase>
{
protected:
    Tally tally;
};

TEST_P(RoutineSelfStops, ARoutineThatTakesItsOwnerOutOfPlayEndsCleanly)
{
    Probe* squad = MakeProbe("Squad");
    Probe* owner = MakeProbe("Gunner", &squad->GetTransform());
    RoutineHandle handle = owner->StartRoutine(TakeOwnerOutOfPlay(owner, GetParam().action, &tally));

    // The action runs in the first frame. The other three give a routine that wrongly survived the
    // chance to resume and raise the count to 2.
    RunFrames(4);

    EXPECT_EQ(tally.resumes, 1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(tally.framesDestroyed, 1);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineSelfStops, testing::ValuesIn(selfStopCases),
                         [](const testing::TestParamInfo<SelfStopCase>& param) { return param.param.name; });

} // namespace
