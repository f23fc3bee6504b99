// Creation steps deferred by a construction scope (scene builds and template copies rely on it).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using engine::ConstructionScope;
using engine::GameObject;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::JournalEntries;
using testing_support::MakeProbe;
using testing_support::Probe;

class Construction : public testing_support::WorldFixture
{
};

// The value is assigned after the component has been created, yet Awake must read it. That works
// because Awake and OnEnable wait for the closing brace of the scope.
TEST_F(Construction, FieldsSetInsideConstructionAreVisibleInAwake)
{
    Probe* probe = nullptr;
    {
        ConstructionScope scope;
        probe = MakeProbe("Soldier");
        probe->authoredValue = 7;
        EXPECT_THAT(JournalEntries(), IsEmpty());
    }

    EXPECT_EQ(probe->valueSeenInAwake, 7);
    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.Awake", "Soldier.OnEnable"));
}

TEST_F(Construction, EveryAwakeOfTheBatchRunsInCreationOrderNotHierarchyOrder)
{
    {
        ConstructionScope scope;
        Probe* squad = MakeProbe("Squad");
        MakeProbe("Horde");
        MakeProbe("Gunner", &squad->GetTransform());
        // A second probe on the oldest object. Entries carry the object's name, so its pair also
        // reads Squad, but it comes last because the component was created last. Hierarchy order
        // would have put Gunner before Horde.
        squad->GetGameObject().AddComponent<Probe>();
    }

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Squad.Awake", "Squad.OnEnable", "Horde.Awake", "Horde.OnEnable", "Gunner.Awake",
                            "Gunner.OnEnable", "Squad.Awake", "Squad.OnEnable"));
}

TEST_F(Construction, NestedScopesWakeTheirObjectsOnlyWhenTheOutermostEnds)
{
    {
        ConstructionScope outer;
        MakeProbe("Level");
        {
            ConstructionScope inner;
            MakeProbe("Cover");
        }
        // The inner scope has already ended here, and its object must still be asleep.
        EXPECT_THAT(JournalEntries(), IsEmpty());
    }

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Level.Awake", "Level.OnEnable", "Cover.Awake", "Cover.OnEnable"));
}

TEST_F(Construction, AnOlderObjectActivatedInsideTheScopeWakesWithTheBatchInCreationOrder)
{
    // Created inactive, so neither it nor the child below it has woken when the scope opens.
    // Activating it inside the scope queues both, and they come before Fresh because they are
    // older.
    Probe* pooled = MakeProbe("Pooled", nullptr, false);
    MakeProbe("PooledChild", &pooled->GetTransform());
    {
        ConstructionScope scope;
        MakeProbe("Fresh");
        pooled->GetGameObject().SetActive(true);
        EXPECT_THAT(JournalEntries(), IsEmpty());
    }

    EXPECT_THAT(JournalEntries(), ElementsAre("Pooled.Awake", "Pooled.OnEnable", "PooledChild.Awake",
                                              "PooledChild.OnEnable", "Fresh.Awake", "Fresh.OnEnable"));
}

TEST_F(Construction, ABehaviourDisabledInsideTheScopeAwakesWithoutOnEnable)
{
    {
        ConstructionScope scope;
        // Disabling holds back OnEnable only; Awake depends on the object being active.
        MakeProbe("Soldier")->SetEnabled(false);
    }

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.Awake"));
}

TEST_F(Construction, AnAwakeThatDeactivatesALaterObjectOfTheBatchKeepsItAsleep)
{
    {
        ConstructionScope scope;
        Probe* controller = MakeProbe("Controller");
        Probe* panel = MakeProbe("Panel");
        // Objects wake one at a time, and each is checked when its turn comes. Panel is switched
        // off by the Awake before it, so it leaves no entry at all.
        controller->onAwake = [panel](Probe&) { panel->GetGameObject().SetActive(false); };
    }

    EXPECT_THAT(JournalEntries(), ElementsAre("Controller.Awake", "Controller.OnEnable"));
}

TEST_F(Construction, AnAwakeThatDestroysItsOwnObjectImmediatelyIsSafe)
{
    {
        ConstructionScope scope;
        Probe* dud = MakeProbe("Dud");
        MakeProbe("DudChild", &dud->GetTransform());
        dud->GetGameObject().AddComponent<Probe>();
        dud->onAwake = [](Probe& self) { engine::World::DestroyImmediate(&self.GetGameObject()); };
        MakeProbe("Next");
    }

    // The destroyed probe gets no OnEnable. The child and the second probe had not woken yet, so
    // they leave neither an Awake nor an OnDestroy, and the batch carries on with Next.
    EXPECT_THAT(JournalEntries(), ElementsAre("Dud.Awake", "Dud.OnDestroy", "Next.Awake", "Next.OnEnable"));
    EXPECT_EQ(engine::World::AllGameObjects().size(), 1u);
}

} // namespace
