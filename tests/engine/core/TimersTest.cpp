// Timed waits of every kind end on the frame their time is reached: routine waits in game and real
// time, delayed calls (real time), delayed destroys (game time) and the fixed step.

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace
{

using engine::GameObject;
using engine::ObjectRef;
using engine::Routine;
using engine::Time;
using engine::World;
using testing_support::MakeProbe;
using testing_support::PrintTo;
using testing_support::Probe;

// The coroutine keeps the raw pointer across its wait, so the bool must still exist when the wait
// ends. Timer sees to that by owning the flag and handing over its address.
Routine RaiseAfterGameTime(float seconds, bool* raised)
{
    co_await engine::WaitForSeconds{seconds};
    *raised = true;
}

// Same shape as the game-time routine, but waiting on the unscaled clock, so a changed time scale
// must not move the moment the flag is raised.
Routine RaiseAfterRealTime(float seconds, bool* raised)
{
    co_await engine::WaitForSecondsRealtime{seconds};
    *raised = true;
}

// The Timing suite holds these kinds to the same frame counts. The TimeScale tests then tell the
// game-time kinds from the real-time ones.
enum class TimerKind
{
    GameTimeWait,
    RealTimeWait,
    DelayedCall,
    DelayedDestroy,
};

const char* NameOf(TimerKind kind)
{
    switch (kind)
    {
    case TimerKind::GameTimeWait:
        return "GameTimeWait";
    case TimerKind::RealTimeWait:
        return "RealTimeWait";
    case TimerKind::DelayedCall:
        return "DelayedCall";
    case TimerKind::DelayedDestroy:
        return "DelayedDestroy";
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler
    // that checks enum switches can point out a kind that was added but not named.
    return "?";
}

// One armed timer of any kind; Done() tells whether it went off.
class Timer
{
public:
    // The default member initialisers run before this body, so the flag already exists when a case
    // takes its address or copies its pointer.
    Timer(TimerKind timerKind, float seconds) : kind(timerKind)
    {
        switch (kind)
        {
        case TimerKind::GameTimeWait:
            MakeProbe("Owner")->StartRoutine(RaiseAfterGameTime(seconds, raised.get()));
            break;
        case TimerKind::RealTimeWait:
            MakeProbe("Owner")->StartRoutine(RaiseAfterRealTime(seconds, raised.get()));
            break;
        case TimerKind::DelayedCall:
            // The lambda copies the shared_ptr, so the flag lives as long as the stored callback
            // even if the Timer goes first.
            World::DelayedCall(seconds, [flag = raised] { *flag = true; });
            break;
        case TimerKind::DelayedDestroy:
            target = GameObject::Create("Doomed");
            World::Destroy(target.Get(), seconds);
            break;
        }
    }

    // A delayed destroy has no callback to raise the flag, so it is read from the object reference
    // instead, which tests false once the object is destroyed.
    bool Done() const { return kind == TimerKind::DelayedDestroy ? !target : *raised; }

private:
    TimerKind kind;
    std::shared_ptr<bool> raised = std::make_shared<bool>(false);
    ObjectRef<GameObject> target;
};

// Frames run until the timer goes off, or -1 when it has not after `limit` frames.
int FramesUntilDone(const Timer& timer, float step, int limit)
{
    // Counting starts at 1 and the frame runs before the check, so a timer of zero seconds reports
    // frame 1, not 0.
    for (int frame = 1; frame <= limit; ++frame)
    {
        World::Frame(step);
        if (timer.Done())
        {
            return frame;
        }
    }
    return -1;
}

// The expected count is seconds divided by step: 0.5 s at 1/60 s gives 30 frames. Zero seconds
// still needs one frame, since timers are looked at after a frame has run.
struct TimingCase
{
    const char* name;
    float step;
    float seconds;
    int frames;
};

// Steps such as 0.1f and 1/60 have no exact binary form, so their sums can land a hair beside the
// target. These rows demand the nominal frame regardless: 0.3 s in steps of 0.1 s must end on
// frame 3, not 4.
const TimingCase timingCases[] = {
    {"OneSecondAtSixtyHertz", 1.0f / 60.0f, 1.0f, 60},
    {"HalfASecondAtSixtyHertz", 1.0f / 60.0f, 0.5f, 30},
    {"TwoSecondsAtThirtyHertz", 1.0f / 30.0f, 2.0f, 60},
    {"ATenthAtFiftyHertz", 0.02f, 0.1f, 5},
    {"ThreeTenthsAtTenHertz", 0.1f, 0.3f, 3},
    {"ZeroSecondsAtSixtyHertz", 1.0f / 60.0f, 0.0f, 1},
};

// GoogleTest finds this overload through the enum's own namespace, so a failing case prints the
// kind by name.
void PrintTo(TimerKind kind, std::ostream* out)
{
    *out << NameOf(kind);
}

// WorldFixture already brings in testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would add a second Test base.
class Timing : public testing_support::WorldFixture,
               public testing::WithParamInterface<std::tuple<TimerKind, TimingCase>>
{
};

TEST_P(Timing, ATimerGoesOffOnTheFrameItsTimeIsReached)
{
    auto [kind, timing] = GetParam();
    // Armed mid-run, so the clocks already hold a sum of float steps.
    RunFrames(7, timing.step);
    Timer timer(kind, timing.seconds);

    // The ten spare frames let a late timer report the frame it really ended on; -1 then means it
    // was later still.
    EXPECT_EQ(FramesUntilDone(timer, timing.step, timing.frames + 10), timing.frames);
}

// Four kinds times six timings make 24 cases, named like DelayedCall_ATenthAtFiftyHertz.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Timers, Timing,
                         testing::Combine(testing::Values(TimerKind::GameTimeWait, TimerKind::RealTimeWait,
                                                          TimerKind::DelayedCall, TimerKind::DelayedDestroy),
                                          testing::ValuesIn(timingCases)),
                         [](const testing::TestParamInfo<std::tuple<TimerKind, TimingCase>>& param) {
                             return std::string(NameOf(std::get<0>(param.param))) + "_" +
                                    std::get<1>(param.param).name;
                         });

class TimeScale : public testing_support::WorldFixture
{
};

TEST_F(TimeScale, GameTimeWaitsFollowTheTimeScaleEvenWhenItChangesMidWait)
{
    Timer gameWait(TimerKind::GameTimeWait, 1.0f);
    Timer realWait(TimerKind::RealTimeWait, 1.0f);
    Timer delayedCall(TimerKind::DelayedCall, 1.0f);

    Time::SetTimeScale(0.5f);
    RunFrames(60); // half a second of game time
    EXPECT_TRUE(realWait.Done());
    EXPECT_TRUE(delayedCall.Done());
    EXPECT_FALSE(gameWait.Done());

    Time::SetTimeScale(2.0f); // the other half takes a quarter of a second
    // Half a second of game time is left and passes at double speed, which takes 15 frames of 1/60
    // s. After 14 of them about 0.467 s has gone by, so the wait must still hold.
    RunFrames(14);
    EXPECT_FALSE(gameWait.Done());
    RunFrames(1);
    EXPECT_TRUE(gameWait.Done());
}

TEST_F(TimeScale, AZeroTimeScaleFreezesGameTimeButNotRealTime)
{
    Timer gameWait(TimerKind::GameTimeWait, 0.5f);
    Timer delayedDestroy(TimerKind::DelayedDestroy, 0.5f);
    Timer realWait(TimerKind::RealTimeWait, 0.5f);

    Time::SetTimeScale(0.0f);
    // Two seconds of real time, four times what the timers were armed for, so the ones still
    // pending are frozen and not merely late.
    RunFrames(120);

    EXPECT_FALSE(gameWait.Done());
    EXPECT_FALSE(delayedDestroy.Done());
    EXPECT_TRUE(realWait.Done());
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::UnscaledDeltaTime(), testing_support::FrameStep);
}

// The hook's lambda captures nothing, so its counter sits at namespace scope. It outlasts a single
// test, which is why SetUp zeroes it.
int fixedSteps = 0;

class FixedStep : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        fixedSteps = 0;
        World::AddFrameHook(engine::FrameStage::FixedStep, [] { ++fixedSteps; });
    }
};

TEST_F(FixedStep, RunsOncePerFixedStepOfGameTime)
{
    Time::SetFixedDeltaTime(0.1f);

    // Four frames make 0.08 s, short of the 0.1 s step, and the fifth completes it. The long frame
    // of 0.25 s then has to run two steps at once, with the rest too short for a third.
    RunFrames(4, 0.02f);
    EXPECT_EQ(fixedSteps, 0);
    RunFrames(1, 0.02f);
    EXPECT_EQ(fixedSteps, 1);
    RunFrames(1, 0.25f);
    EXPECT_EQ(fixedSteps, 3);
}

} // namespace
