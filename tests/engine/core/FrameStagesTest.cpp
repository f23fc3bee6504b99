// The stages of a frame: hooks run in the declared stage order whatever order they were added in, in
// registration order inside a stage, and between the world's own steps (starts, Update, routines,
// LateUpdate, destroys).

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <array>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utility>

namespace
{

using engine::FrameStage;
using engine::NextFrame;
using engine::Routine;
using engine::World;
using testing::ElementsAre;
using testing_support::JournalEntries;
using testing_support::MakeProbe;
using testing_support::Note;
using testing_support::Probe;

// The switch has no default, so a compiler that checks switches over enums can warn when a stage
// is added without a name. A value outside the enum gives a question mark.
const char* StageName(FrameStage stage)
{
    switch (stage)
    {
    case FrameStage::Clocks:
        return "Clocks";
    case FrameStage::SceneLoad:
        return "SceneLoad";
    case FrameStage::Starts:
        return "Starts";
    case FrameStage::TextQueue:
        return "TextQueue";
    case FrameStage::Pointer:
        return "Pointer";
    case FrameStage::FixedStep:
        return "FixedStep";
    case FrameStage::Update:
        return "Update";
    case FrameStage::Navigation:
        return "Navigation";
    case FrameStage::Animators:
        return "Animators";
    case FrameStage::Tweens:
        return "Tweens";
    case FrameStage::Routines:
        return "Routines";
    case FrameStage::LateUpdate:
        return "LateUpdate";
    case FrameStage::Interface:
        return "Interface";
    case FrameStage::Visuals:
        return "Visuals";
    case FrameStage::Rigs:
        return "Rigs";
    case FrameStage::EndOfFrame:
        return "EndOfFrame";
    }
    return "?";
}

// Hooks are plain function pointers without arguments and cannot carry a stage, so the stage is
// built into the function's type and each one gets its own function.
template <FrameStage Stage> void NoteStage()
{
    Note(StageName(Stage));
}

// Expands the indices 0, 1, 2 and so on into one function per stage, so entry 0 notes the stage
// whose value is 0. This relies on the stage values running from 0 without gaps.
template <std::size_t... Index> constexpr auto StageHooks(std::index_sequence<Index...>)
{
    return std::array<void (*)(), sizeof...(Index)>{&NoteStage<static_cast<FrameStage>(Index)>...};
}

// One hook per stage, indexed by stage.
constexpr auto EveryStageHook = StageHooks(std::make_index_sequence<engine::FrameStageCount>{});

Routine NoteEveryFrame()
{
    while (true)
    {
        // Waits before it notes anything, so starting the routine leaves no entry and the first
        // one comes when a frame resumes it.
        co_await NextFrame{};
        Note("routine");
    }
}

void NoteA()
{
    Note("A");
}
void NoteB()
{
    Note("B");
}
void NoteC()
{
    Note("C");
}

// Behaviours that get their Update and LateUpdate in every way a class can: its own (public or out
// of reach), an inherited one, or none at all.
class Idle : public engine::Behaviour
{
};
class Public : public engine::Behaviour
{
public:
    void Update() override { Note(name + ".Update"); }
    void LateUpdate() override { Note(name + ".LateUpdate"); }
};
// The override is private, but the call goes through the virtual function of the base class, so it
// must still be reached.
class Hidden : public engine::Behaviour
{
    void Update() override { Note(name + ".Update"); }
};
// Declares no step of its own and must get both from its parent.
class Inherited : public Public
{
};
class LateOnly : public engine::Behaviour
{
protected:
    void LateUpdate() override { Note(name + ".LateUpdate"); }
};

class FrameStages : public testing_support::WorldFixture
{
};

TEST_F(FrameStages, HooksAddedLastStageFirstRunInDeclaredOrderAroundTheWorldsOwnSteps)
{
    // Registers from the last stage down to the first, so hooks run in order of registration would
    // come out reversed.
    for (int stage = engine::FrameStageCount - 1; stage >= 0; --stage)
    {
        World::AddFrameHook(static_cast<FrameStage>(stage), EveryStageHook[static_cast<std::size_t>(stage)]);
    }
    Probe* soldier = MakeProbe("Soldier");
    soldier->noteFrames = true;
    Probe* casualty = MakeProbe("Casualty");
    // Destroyed during Update, the casualty lives on until the end of the frame: its OnDisable and
    // OnDestroy come after Rigs and before the EndOfFrame hook.
    soldier->onUpdate = [casualty](Probe&) { World::Destroy(&casualty->GetGameObject()); };
    soldier->StartRoutine(NoteEveryFrame());
    // A delay of zero still waits for the routine step, where it runs after the resumed routine
    // and before the hook of that stage.
    World::DelayedCall(0.0f, [] { Note("delayed call"); });
    // Drops the entries made while the probes were created, so that only the frame itself is
    // compared.
    JournalEntries().clear();

    RunFrames(1);

    // Where the world has a step of its own in a stage, the hook follows it: both starts come
    // before Starts, and the soldier's LateUpdate before LateUpdate.
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Clocks", "SceneLoad", "Soldier.Start", "Casualty.Start", "Starts", "TextQueue",
                            "Pointer", "FixedStep", "Soldier.Update", "Update", "Navigation", "Animators",
                            "Tweens", "routine", "delayed call", "Routines", "Soldier.LateUpdate",
                            "LateUpdate", "Interface", "Visuals", "Rigs", "Casualty.OnDisable",
                            "Casualty.OnDestroy", "EndOfFrame"));
}

TEST_F(FrameStages, HooksOfOneStageRunInRegistrationOrderAndOnlyThere)
{
    World::AddFrameHook(FrameStage::Tweens, &NoteA);
    World::AddFrameHook(FrameStage::Tweens, &NoteB);
    // Added between the Tweens hooks but runs before them, since Navigation is the earlier stage.
    // Two frames show that hooks stay registered.
    World::AddFrameHook(FrameStage::Navigation, &NoteC);
    World::AddFrameHook(FrameStage::Tweens, &NoteStage<FrameStage::Tweens>);

    RunFrames(2);

    EXPECT_THAT(JournalEntries(), ElementsAre("C", "A", "B", "Tweens", "C", "A", "B", "Tweens"));
}

TEST_F(FrameStages, EveryBehaviourWithItsOwnOrAnInheritedStepHearsItInCreationOrder)
{
    engine::GameObject* object = engine::GameObject::Create("Squad");
    object->AddComponent<Inherited>()->name = "inherited";
    object->AddComponent<Idle>()->name = "idle";
    object->AddComponent<LateOnly>()->name = "late";
    object->AddComponent<Hidden>()->name = "hidden";
    object->AddComponent<Public>()->name = "public";
    // One frame runs first and its entries are dropped, so the comparison covers an ordinary later
    // frame.
    RunFrames(1);
    JournalEntries().clear();

    RunFrames(1);

    // All updates come before the first late update, and each group keeps creation order. The idle
    // component leaves no entry.
    EXPECT_THAT(JournalEntries(),
                ElementsAre("inherited.Update", "hidden.Update", "public.Update", "inherited.LateUpdate",
                            "late.LateUpdate", "public.LateUpdate"));
}

TEST_F(FrameStages, FixedStepHooksRunOncePerStepBeforeUpdate)
{
    // Half a frame's length makes two fixed steps fit into one frame. Both come after Start and
    // before the single Update.
    engine::Time::SetFixedDeltaTime(testing_support::FrameStep / 2.0f);
    World::AddFrameHook(FrameStage::FixedStep, &NoteStage<FrameStage::FixedStep>);
    MakeProbe("Soldier")->noteFrames = true;
    JournalEntries().clear();

    RunFrames(1);

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.Start", "FixedStep", "FixedStep", "Soldier.Update",
                                              "Soldier.LateUpdate"));
}

} // namespace
