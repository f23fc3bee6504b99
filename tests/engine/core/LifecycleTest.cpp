// The order of creation, frame and destruction steps that behaviours receive.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using engine::GameObject;
using engine::ObjectRef;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::JournalEntries;
using testing_support::MakeProbe;
using testing_support::Probe;

// The tests build objects and probes, drive them with SetActive, SetEnabled, destroy calls or
// RunFrames, and mostly compare the journal as one exact, ordered list. Setup steps write entries
// too, so many tests clear the journal just before the step they check; moving a line across that
// clear changes the expected list.
class Lifecycle : public testing_support::WorldFixture
{
};

// --- Creation and activation -------------------------------------------------------------------

TEST_F(Lifecycle, AddingABehaviourToAnActiveObjectRunsAwakeThenOnEnableAtOnce)
{
    Probe* probe = MakeProbe("Soldier");

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.Awake", "Soldier.OnEnable"));
    EXPECT_TRUE(probe->IsActiveAndEnabled());
}

TEST_F(Lifecycle, AnObjectCreatedInactiveWakesWhenFirstActivatedAndOnlyOnce)
{
    // The last argument creates the object inactive, so not even Awake may run yet.
    Probe* probe = MakeProbe("Reserve", nullptr, false);
    EXPECT_THAT(JournalEntries(), IsEmpty());
    EXPECT_FALSE(probe->IsActiveAndEnabled());

    GameObject& object = probe->GetGameObject();
    object.SetActive(true);
    object.SetActive(false);
    // The second activation is the one that tells Awake and OnEnable apart: the list below has two
    // OnEnable entries but still a single Awake.
    object.SetActive(true);

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Reserve.Awake", "Reserve.OnEnable", "Reserve.OnDisable", "Reserve.OnEnable"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesOnlyTheChildrenThatAreActiveThemselves)
{
    Probe* squad = MakeProbe("Squad");
    MakeProbe("Gunner", &squad->GetTransform());
    // Hidden is inactive by its own flag and has never woken. If reactivating Squad reached it,
    // Hidden.Awake and Hidden.OnEnable would turn up in the journal.
    MakeProbe("Hidden", &squad->GetTransform(), false);
    JournalEntries().clear();

    squad->GetGameObject().SetActive(false);
    squad->GetGameObject().SetActive(true);

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Squad.OnDisable", "Gunner.OnDisable", "Squad.OnEnable", "Gunner.OnEnable"));
}

TEST_F(Lifecycle, SetEnabledSendsOnEnableAndOnDisableOnlyWhenTheStateChanges)
{
    Probe* probe = MakeProbe("Soldier");
    JournalEntries().clear();

    probe->SetEnabled(false);
    // The repeated calls ask for the state the behaviour already has, so four calls may leave just
    // two entries.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    probe->SetEnabled(true);

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.OnDisable", "Soldier.OnEnable"));
}

TEST_F(Lifecycle, ABehaviourEnabledWhileItsObjectIsInactiveWaitsForActivation)
{
    Probe* probe = MakeProbe("Soldier");
    // Two switches are turned off here, the object's and the behaviour's. They are turned back on
    // one at a time below, and OnEnable may come only once both are on.
    probe->GetGameObject().SetActive(false);
    probe->SetEnabled(false);
    JournalEntries().clear();

    probe->SetEnabled(true);
    EXPECT_THAT(JournalEntries(), IsEmpty());
    probe->GetGameObject().SetActive(true);

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.OnEnable"));
}

// --- Start and the frame -------------------------------------------------------------------------

TEST_F(Lifecycle, EveryPendingStartRunsBeforeAnyUpdateOfTheFrame)
{
    // Update and LateUpdate reach the journal only for probes with noteFrames set. Start is
    // journaled without it, as Spawner.Start in the next test shows.
    MakeProbe("First")->noteFrames = true;
    MakeProbe("Second")->noteFrames = true;
    JournalEntries().clear();

    RunFrames(2);

    // Each step runs across all probes before the next step begins, so Second.Update comes before
    // First.LateUpdate. The second frame repeats Update and LateUpdate but has no Start.
    EXPECT_THAT(JournalEntries(), ElementsAre("First.Start", "Second.Start", "First.Update", "Second.Update",
                                              "First.LateUpdate", "Second.LateUpdate", "First.Update",
                                              "Second.Update", "First.LateUpdate", "Second.LateUpdate"));
}

TEST_F(Lifecycle, ABehaviourAddedDuringUpdateStartsAndUpdatesFromTheNextFrame)
{
    Probe* spawner = MakeProbe("Spawner");
    spawner->onUpdate = [](Probe&)
    {
        // FrameCount is 1 in the first frame that the test runs, so a single probe is spawned.
        // Without this check the second frame would spawn another one and add its Awake and
        // OnEnable.
        if (engine::Time::FrameCount() == 1)
        {
            MakeProbe("Spawned")->noteFrames = true;
        }
    };
    JournalEntries().clear();

    RunFrames(2);

    // Spawned.Awake and Spawned.OnEnable are written inside Spawner's Update in frame 1, while the
    // last three entries belong to frame 2. Spawner's own updates are missing because its
    // noteFrames is not set.
    EXPECT_THAT(JournalEntries(), ElementsAre("Spawner.Start", "Spawned.Awake", "Spawned.OnEnable",
                                              "Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"));
}

TEST_F(Lifecycle, StartWaitsUntilTheBehaviourIsEnabledAndRunsOnlyOnce)
{
    Probe* probe = MakeProbe("Soldier");
    // Disabling before the first frame keeps Start pending, so the frame below has nothing to run.
    probe->SetEnabled(false);
    JournalEntries().clear();

    RunFrames(1);
    EXPECT_THAT(JournalEntries(), IsEmpty());

    probe->SetEnabled(true);
    RunFrames(1);
    // Start has run by now. Switching off and on again must send OnDisable and OnEnable without a
    // second Start.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    RunFrames(1);

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Soldier.OnEnable", "Soldier.Start", "Soldier.OnDisable", "Soldier.OnEnable"));
}

TEST_F(Lifecycle, UpdateAndLateUpdateFollowTheOrderInWhichBehavioursWereAdded)
{
    GameObject* early = GameObject::Create("Early");
    GameObject* late = GameObject::Create("Late");
    // The components are added in the reverse of the order in which the objects were created, so
    // the expected list can only match if the order follows the behaviours and not the objects.
    late->AddComponent<Probe>()->noteFrames = true;
    early->AddComponent<Probe>()->noteFrames = true;
    // This frame gets both Starts out of the way, which leaves only frame steps in the list below.
    RunFrames(1);
    JournalEntries().clear();

    RunFrames(1);

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Late.Update", "Early.Update", "Late.LateUpdate", "Early.LateUpdate"));
}

TEST_F(Lifecycle, FrameStepsReachOnlyBehavioursThatAreActiveAndEnabled)
{
    MakeProbe("Idle")->noteFrames = true;
    Probe* disabled = MakeProbe("Disabled");
    disabled->noteFrames = true;
    Probe* hidden = MakeProbe("Hidden");
    hidden->noteFrames = true;
    // All three probes run one full frame first, so the check is about behaviours that drop out
    // after having started, not about ones that never began.
    RunFrames(1);
    disabled->SetEnabled(false);
    hidden->GetGameObject().SetActive(false);
    JournalEntries().clear();

    RunFrames(1);

    EXPECT_THAT(JournalEntries(), ElementsAre("Idle.Update", "Idle.LateUpdate"));
}

// --- Destruction ---------------------------------------------------------------------------------

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame)
{
    Probe* zombie = MakeProbe("Zombie");
    // The reference turns false once the object is gone, so the test can ask about the object's
    // life without touching the raw probe pointer after the destruction.
    ObjectRef<GameObject> zombieRef = &zombie->GetGameObject();
    Probe* gunner = MakeProbe("Gunner");
    RunFrames(1);
    bool aliveInLateUpdate = false;
    // The destroy is requested in Update and the reference is read in LateUpdate of the same
    // frame. The flag starts out false, so it also fails the test if LateUpdate never runs.
    gunner->onUpdate = [&](Probe&) { World::Destroy(zombieRef.Get()); };
    gunner->onLateUpdate = [&](Probe&) { aliveInLateUpdate = static_cast<bool>(zombieRef); };
    JournalEntries().clear();

    RunFrames(1);

    EXPECT_TRUE(aliveInLateUpdate);
    EXPECT_FALSE(zombieRef);
    EXPECT_THAT(JournalEntries(), ElementsAre("Zombie.OnDisable", "Zombie.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenAndDisablesAllBeforeAnyOnDestroy)
{
    Probe* squad = MakeProbe("Squad");
    Probe* gunner = MakeProbe("Gunner", &squad->GetTransform());
    ObjectRef<GameObject> gunnerRef = &gunner->GetGameObject();
    RunFrames(1);
    JournalEntries().clear();

    // Only the parent is passed. Outside a frame the request waits as well: the child is still
    // alive on the next line and gone after one frame.
    World::Destroy(&squad->GetGameObject());
    EXPECT_TRUE(gunnerRef);
    RunFrames(1);

    EXPECT_FALSE(gunnerRef);
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Squad.OnDisable", "Gunner.OnDisable", "Squad.OnDestroy", "Gunner.OnDestroy"));
    EXPECT_THAT(World::AllGameObjects(), IsEmpty());
}

TEST_F(Lifecycle, OnDestroyRunsOnlyForBehavioursWhoseAwakeRan)
{
    // The object has never been active, so its Awake has not run. The journal must stay empty for
    // OnDisable as well as OnDestroy, while the live count of 0 shows that the object was removed
    // all the same.
    Probe* sleeper = MakeProbe("Sleeper", nullptr, false);

    World::Destroy(&sleeper->GetGameObject());
    RunFrames(1);

    EXPECT_THAT(JournalEntries(), IsEmpty());
    EXPECT_EQ(World::LiveObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyingOneBehaviourLeavesItsObjectInPlace)
{
    Probe* probe = MakeProbe("Soldier");
    GameObject& soldier = probe->GetGameObject();
    JournalEntries().clear();

    // This passes the component and not its object. GetComponent stops finding it right after the
    // call, before any frame has run.
    World::Destroy(probe);
    EXPECT_EQ(soldier.GetComponent<Probe>(), nullptr);
    RunFrames(1);

    EXPECT_THAT(JournalEntries(), ElementsAre("Soldier.OnDisable", "Soldier.OnDestroy"));
    EXPECT_THAT(World::AllGameObjects(), ElementsAre(&soldier));
    EXPECT_TRUE(soldier.Components().empty());
}

TEST_F(Lifecycle, DestroyImmediateRunsOnDisableAndOnDestroyAtOnce)
{
    Probe* probe = MakeProbe("Zombie");
    ObjectRef<GameObject> zombieRef = &probe->GetGameObject();
    JournalEntries().clear();

    // No frame follows, so both steps and the clearing of the reference have to happen inside this
    // call.
    World::DestroyImmediate(&probe->GetGameObject());

    EXPECT_FALSE(zombieRef);
    EXPECT_THAT(JournalEntries(), ElementsAre("Zombie.OnDisable", "Zombie.OnDestroy"));
}

TEST_F(Lifecycle, AllGameObjectsListsOnlyLiveObjectsRightAfterAnImmediateDestroy)
{
    GameObject* first = GameObject::Create("First");
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* last = GameObject::Create("Last");

    // The destroyed object sits between two live ones, so the list must close the gap and keep the
    // order of the others.
    World::DestroyImmediate(doomed);

    EXPECT_THAT(World::AllGameObjects(), ElementsAre(first, last));
}

TEST_F(Lifecycle, AnOnDestroyThatDestroysItsOwnChildImmediatelyIsSafe)
{
    Probe* truck = MakeProbe("Truck");
    Probe* driver = MakeProbe("Driver", &truck->GetTransform());
    ObjectRef<GameObject> driverRef = &driver->GetGameObject();
    // This runs while Truck is already being destroyed, so the child's destruction is requested
    // from within its parent's.
    truck->onDestroy = [driverRef](Probe&) { World::DestroyImmediate(driverRef.Get()); };
    JournalEntries().clear();

    World::DestroyImmediate(&truck->GetGameObject());

    EXPECT_FALSE(driverRef);
    // Only this entry is counted, because the nested and the outer destruction both cover Driver
    // and must not run its OnDestroy twice. The order of the steps is left open here.
    EXPECT_EQ(std::count(JournalEntries().begin(), JournalEntries().end(), "Driver.OnDestroy"), 1);
    EXPECT_EQ(World::LiveObjectCount(), 0u);
}

TEST_F(Lifecycle, AnOnDisableThatDestroysItsParentImmediatelyIsSafe)
{
    Probe* truck = MakeProbe("Truck");
    Probe* driver = MakeProbe("Driver", &truck->GetTransform());
    ObjectRef<GameObject> truckRef = &truck->GetGameObject();
    // The nesting is the other way round here: the child's OnDisable, sent while Truck is being
    // destroyed, asks for the destruction of that same Truck again. The test requires that the
    // outer call still finishes and leaves no live object.
    driver->onDisable = [truckRef](Probe&) { World::DestroyImmediate(truckRef.Get()); };

    World::DestroyImmediate(&truck->GetGameObject());

    EXPECT_FALSE(truckRef);
    EXPECT_EQ(World::LiveObjectCount(), 0u);
}

} // namespace
