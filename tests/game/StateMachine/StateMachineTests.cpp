/*
 * Checks the order in which a state controller leaves, enters and announces states, and how a
 * repeating timer counts time. Small states write their enter and exit calls into one shared
 * journal, while the test controller counts change notifications, so a test compares the journal
 * and the count after a few switches. The journal is global and has to be cleared before each
 * state test. The timer tests need no controller: they step the world by chosen frame lengths,
 * tick the timer after every frame, and compare the triggers and the time left over.
 */
#include "Scripts/Helpers/StateMachineController.h"
#include "Scripts/Helpers/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

namespace
{

std::vector<std::string> journal;

// Base of the test states. Its journal lines carry the label, so one vector shows the order of
// calls across several states.
struct Named : game::State
{
    Named(game::StateMachineController& c, std::string stateName) : State(c), label(std::move(stateName)) {}
    void OnStateEnter() override { journal.push_back("enter " + label); }
    void OnStateExit() override { journal.push_back("exit " + label); }
    std::string label;
};
struct Idle : Named
{
    explicit Idle(game::StateMachineController& c) : Named(c, "idle") {}
};
struct Busy : Named
{
    explicit Busy(game::StateMachineController& c) : Named(c, "busy") {}
};
// Switches on to Idle from inside its own enter.
struct Bouncing : Named
{
    explicit Bouncing(game::StateMachineController& c) : Named(c, "bouncing") {}
    // Only declared here: the body casts to Machine, which must be a complete type by then, and
    // Machine in turn needs this class to register it.
    void OnStateEnter() override;
};

// Controller under test. It registers one instance of each state and listens to its own change
// event; the subscription is kept in a member so that it lasts as long as the machine.
struct Machine : game::StateMachineController
{
    int changes = 0;
    engine::Subscription counting;
    void CountChange() { ++changes; }
    void InitStateDictionary() override
    {
        AddState<Idle>(*this);
        AddState<Busy>(*this);
        AddState<Bouncing>(*this);
        counting = onStateChange.Add<&Machine::CountChange>(this);
    }
};

void Bouncing::OnStateEnter()
{
    journal.push_back("enter bouncing");
    // Re-enters SetState while the outer call is still inside this enter. The downcast holds
    // because these tests add Bouncing to a Machine only.
    Controller().SetState(static_cast<Machine&>(Controller()).GetState<Idle>());
    journal.push_back("enter bouncing ends");
}

class StateMachine : public testing_support::GameFixture
{
protected:
    Machine* machine = nullptr;
    void SetUp() override
    {
        GameFixture::SetUp();
        // The journal outlives each test, so entries of an earlier one would spoil the
        // comparisons.
        journal.clear();
        machine = engine::GameObject::Create("Machine")->AddComponent<Machine>();
    }
};

TEST_F(StateMachine, SettingTheCurrentStateAgainExitsAndEntersIt)
{
    machine->SetState<Idle>();
    machine->SetState<Idle>();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter idle", "exit idle", "enter idle"}));
    EXPECT_EQ(machine->changes, 2);
}

TEST_F(StateMachine, SettingNoStateExitsAndStillNotifies)
{
    machine->SetState<Busy>();
    // Clearing the state counts as a change: Busy is exited, nothing is entered, and the count
    // still rises to 2.
    machine->SetState(nullptr);
    EXPECT_EQ(machine->CurrentStateInfo(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter busy", "exit busy"}));
    EXPECT_EQ(machine->changes, 2);
}

// The outer switch enters Bouncing, whose enter asks for Idle. The nested call exits Bouncing,
// enters Idle and notifies; then Bouncing's enter finishes and the outer call notifies as well.
// The outer call must not put Bouncing back as the current state.
TEST_F(StateMachine, ANestedSwitchFromAnEnterFinishesFirstAndTheInnerStateStays)
{
    machine->SetState<Bouncing>();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter bouncing", "exit bouncing", "enter idle",
                                                 "enter bouncing ends"}));
    EXPECT_EQ(machine->CurrentStateInfo(), machine->GetState<Idle>());
    EXPECT_EQ(machine->changes, 2) << "once for the nested switch, once for the outer";
}

TEST_F(StateMachine, DestroyingTheControllerExitsTheCurrentStateWithoutNotifying)
{
    machine->SetState<Busy>();
    // The machine goes with its object, so from here on only the journal may be read, not the
    // pointer.
    engine::World::DestroyImmediate(&machine->GetGameObject());
    EXPECT_EQ(journal.back(), "exit busy");
}

struct TimerCase
{
    std::vector<float> frames;
    float timeScale;
    int triggers;
    float left;
};

void PrintTo(const TimerCase& c, std::ostream* out)
{
    *out << "frames of";
    for (float frame : c.frames)
    {
        *out << " " << frame;
    }
    *out << " s at time scale " << c.timeScale;
}

class TimerTicks : public testing_support::GameFixture, public testing::WithParamInterface<TimerCase>
{
};

TEST_P(TimerTicks, TriggersAtMostOncePerTickAndDropsTheExcess)
{
    game::Timer timer(0.5f);
    int triggers = 0;
    // The bound lambda is a template argument and cannot capture, so it reaches the local count
    // through a static pointer. The pointer is set again on every run, because the static's
    // initialiser runs once and the previous run's count no longer exists.
    static int* counter = nullptr;
    counter = &triggers;
    engine::Subscription triggering = timer.onTrigger.Add(engine::Action<>::Bind<[] { ++*counter; }>());
    engine::Time::SetTimeScale(GetParam().timeScale);
    for (float frame : GetParam().frames)
    {
        engine::World::Frame(frame);
        timer.Tick();
    }
    EXPECT_EQ(triggers, GetParam().triggers);
    EXPECT_FLOAT_EQ(timer.Elapsed(), GetParam().left);
}

// With a period of 0.5, frames of 0.3 reach 0.3, then 0.6, which triggers and resets to 0 instead
// of keeping 0.1, then 0.3 again. One frame of 2 s covers four periods but triggers once and
// leaves 0. At time scale 0 no time gathers.
INSTANTIATE_TEST_SUITE_P(Frames, TimerTicks,
                         testing::Values(TimerCase{{0.3f, 0.3f, 0.3f}, 1.0f, 1, 0.3f},
                                         TimerCase{{2.0f}, 1.0f, 1, 0.0f},
                                         TimerCase{{0.3f, 0.3f}, 0.0f, 0, 0.0f}));

} // namespace
