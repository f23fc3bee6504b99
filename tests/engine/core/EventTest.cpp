// Event and Action: delivery order, duplicate registrations, removal and changes during delivery;
// the handles that own registrations, and listeners whose object is gone.

#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <cstdint>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Action;
using engine::Event;
using engine::Subscription;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::PrintTo;

// The journal of everything delivered, in order. It is global so that free functions can write to
// it too, which is why each fixture clears it before a test.
std::vector<std::string> heard;

// A plain listener that can also change the event it listens to. The two pointers own nothing and
// must be set before a routine that uses them is called. The handle is stored here because a
// registration ends when its handle is destroyed.
struct Listener
{
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    Subscription added{};

    void Hear(int value) { heard.push_back(name + " " + std::to_string(value)); }
    // A second routine on the same target, which shows that registrations are told apart by
    // routine as well as by object.
    void Shout(int value) { heard.push_back(name + " shouts " + std::to_string(value)); }
    // Changes the event while it is being delivered.
    void AddOther(int value)
    {
        Hear(value);
        added = event->Add<&Listener::Hear>(other);
    }
    // Runs on every delivery, so from the second one on it asks to remove a listener that is no
    // longer there, which must do nothing.
    void RemoveOther(int value)
    {
        Hear(value);
        event->Remove<&Listener::Hear>(other);
    }
    // At the first value: changes the event, then delivers again from inside the delivery.
    void AddOtherAndRedeliver(int value)
    {
        Hear(value);
        // The check on the value stops the recursion: the inner delivery passes 2, so this routine
        // only records it and returns.
        if (value == 1)
        {
            added = event->Add<&Listener::Hear>(other);
            event->Invoke(2);
        }
    }
    void RemoveOtherAndRedeliver(int value)
    {
        Hear(value);
        if (value == 1)
        {
            event->Remove<&Listener::Hear>(other);
            event->Invoke(2);
        }
    }
};

void HearFreely(int value)
{
    heard.push_back("free " + std::to_string(value));
}

// Members are destroyed in reverse order, so the kept handles go first, then the listeners with
// their own handles, and the event last.
class Events : public testing::Test
{
protected:
    void SetUp() override { heard.clear(); }

    // Stores the handle for the length of the test. Dropping the returned handle would remove the
    // registration before the first delivery.
    template <auto Method> void Keep(Listener& listener) { kept.push_back(event.Add<Method>(&listener)); }

    Event<int> event;
    Listener alpha{"alpha"};
    Listener bravo{"bravo"};
    std::vector<Subscription> kept;
};

TEST_F(Events, ListenersHearInTheOrderTheyWereAdded)
{
    Keep<&Listener::Hear>(bravo);
    kept.push_back(event.Add(Action<int>::Bind<&HearFreely>()));
    Keep<&Listener::Hear>(alpha);

    event.Invoke(3);

    EXPECT_THAT(heard, ElementsAre("bravo 3", "free 3", "alpha 3"));
}

TEST_F(Events, AListenerRegisteredTwiceHearsTwice)
{
    Keep<&Listener::Hear>(alpha);
    Keep<&Listener::Hear>(alpha);

    event.Invoke(1);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "alpha 1"));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(Events, RemoveTakesOutTheLastEqualRegistrationOnly)
{
    Keep<&Listener::Hear>(alpha);
    Keep<&Listener::Hear>(bravo);
    Keep<&Listener::Hear>(alpha);
    Keep<&Listener::Shout>(alpha);

    // Of the two equal registrations the later one goes. Had the first been taken, the order would
    // be bravo, alpha, alpha shouts.
    event.Remove<&Listener::Hear>(&alpha);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 2", "bravo 2", "alpha shouts 2"));
}

TEST_F(Events, RemovingWhatWasNeverAddedChangesNothing)
{
    Keep<&Listener::Hear>(alpha);

    // Three near misses: the right routine on another target, the right target with another
    // routine, and a free function that was not added.
    event.Remove<&Listener::Hear>(&bravo);
    event.Remove<&Listener::Shout>(&alpha);
    event.Remove(Action<int>::Bind<&HearFreely>());
    event.Invoke(4);

    EXPECT_THAT(heard, ElementsAre("alpha 4"));
}

TEST_F(Events, RemovingTheLastListenerLeavesTheEventEmpty)
{
    Keep<&Listener::Hear>(alpha);

    event.Remove<&Listener::Hear>(&alpha);
    event.Invoke(5);

    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(Events, ActionsMadeSeparatelyForTheSameTargetAndRoutineCompareEqual)
{
    // Remove is given a freshly bound action and finds the registration by this equality, so both
    // the target and the routine have to count.
    EXPECT_EQ(Action<int>::Bind<&Listener::Hear>(&alpha), Action<int>::Bind<&Listener::Hear>(&alpha));
    EXPECT_EQ(Action<int>::Bind<&HearFreely>(), Action<int>::Bind<&HearFreely>());

    EXPECT_FALSE(Action<int>::Bind<&Listener::Hear>(&alpha) == Action<int>::Bind<&Listener::Hear>(&bravo));
    EXPECT_FALSE(Action<int>::Bind<&Listener::Hear>(&alpha) == Action<int>::Bind<&Listener::Shout>(&alpha));
    EXPECT_FALSE(Action<int>::Bind<&Listener::Hear>(&alpha) == Action<int>());
}

TEST_F(Events, AListenerAddedDuringDeliveryHearsFromTheNextDeliveryOn)
{
    alpha.event = &event;
    alpha.other = &bravo;
    // Kept in a local handle so that it can be released between the two deliveries. Otherwise
    // alpha would hear the second value as well and register bravo again.
    Subscription adder = event.Add<&Listener::AddOther>(&alpha);

    event.Invoke(1);
    adder.Reset();
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "bravo 2"));
}

TEST_F(Events, AListenerRemovedDuringDeliveryStillHearsThatDelivery)
{
    alpha.event = &event;
    alpha.other = &bravo;
    Keep<&Listener::RemoveOther>(alpha);
    Keep<&Listener::Hear>(bravo);

    // The first delivery still reaches bravo although alpha has just removed it; the second
    // reaches alpha alone.
    event.Invoke(1);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "bravo 1", "alpha 2"));
}

// A delivery begun inside another one sees the list as it stands then; the outer delivery goes on
// over the list as it was when it began.
struct NestedChange
{
    const char* name;
    // Chooses whether alpha adds bravo during the first delivery or removes it.
    bool adds;
    std::vector<std::string> expected;
    std::size_t countAfter;
};

class NestedDeliveries : public Events, public testing::WithParamInterface<NestedChange>
{
};

TEST_P(NestedDeliveries, SeeTheChangesMadeBeforeThemAndOnlyThose)
{
    alpha.event = &event;
    alpha.other = &bravo;
    if (GetParam().adds)
    {
        Keep<&Listener::AddOtherAndRedeliver>(alpha);
    }
    else
    {
        // The order matters: alpha has to run first, so that bravo is still waiting in the outer
        // delivery when it is removed.
        Keep<&Listener::RemoveOtherAndRedeliver>(alpha);
        Keep<&Listener::Hear>(bravo);
    }

    event.Invoke(1);
    // Counted before the last delivery, to show that the change was applied once the nested
    // deliveries had ended.
    EXPECT_EQ(event.Count(), GetParam().countAfter);
    event.Invoke(3);

    EXPECT_EQ(heard, GetParam().expected);
}

// When bravo is added, the inner delivery of 2 reaches it but the outer one of 1 does not. When it
// is removed, the inner delivery skips it and the outer one still gives it 1. The value 3 then
// shows the settled list.
INSTANTIATE_TEST_SUITE_P(
    Events, NestedDeliveries,
    testing::Values(NestedChange{"Added", true, {"alpha 1", "alpha 2", "bravo 2", "alpha 3", "bravo 3"}, 2},
                    NestedChange{"Removed", false, {"alpha 1", "alpha 2", "bravo 1", "alpha 3"}, 1}),
    [](const testing::TestParamInfo<NestedChange>& nested) { return std::string(nested.param.name); });

// What becomes of the registrations [alpha (first), bravo, alpha (second)] when their handles are
// reset, destroyed, moved or outrun by Remove and Clear.
struct Registrations
{
    Event<int>& event;
    Listener& alpha;
    Subscription& first;
    Subscription& second;
    std::vector<Subscription>& kept;
};

// The action is a plain function pointer, so its lambda cannot capture and gets all it needs
// through Registrations. The list holds what a single delivery gives afterwards.
struct HandleCase
{
    const char* name;
    void (*act)(Registrations&);
    std::vector<std::string> heard;
};

class EventHandles : public Events, public testing::WithParamInterface<HandleCase>
{
};

// The two alpha registrations are equal as actions, so only their places around bravo reveal which
// one a handle has removed.
TEST_P(EventHandles, EachHandleOwnsExactlyItsOwnRegistration)
{
    Subscription first = event.Add<&Listener::Hear>(&alpha);
    Keep<&Listener::Hear>(bravo);
    Subscription second = event.Add<&Listener::Hear>(&alpha);
    Registrations registrations{event, alpha, first, second, kept};

    GetParam().act(registrations);
    event.Invoke(1);

    EXPECT_EQ(heard, GetParam().heard);
    // Each remaining registration hears the one delivery exactly once, so the number of entries is
    // also the expected count.
    EXPECT_EQ(event.Count(), GetParam().heard.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventHandles,
    testing::Values(
        // The handle removes its own registration, not the last equal one as Remove does.
        HandleCase{"ResetRemovesItsOwn", [](Registrations& r) { r.first.Reset(); }, {"bravo 1", "alpha 1"}},
        HandleCase{"DestructionRemoves",
                   [](Registrations& r) { Subscription gone = std::move(r.second); },
                   {"alpha 1", "bravo 1"}},
        HandleCase{"MovingKeepsTheOneRegistration",
                   [](Registrations& r)
                   {
                       // Moving into the kept list lets the registration outlive this function.
                       r.kept.push_back(std::move(r.first));
                       r.first.Reset(); // moved from: holds nothing
                   },
                   {"alpha 1", "bravo 1", "alpha 1"}},
        HandleCase{"MoveAssigningReleasesTheOverwrittenRegistration",
                   [](Registrations& r) { r.first = std::move(r.second); },
                   {"bravo 1", "alpha 1"}},
        HandleCase{"RemoveLeavesItsHandleNothingToRemove",
                   [](Registrations& r)
                   {
                       r.event.Remove<&Listener::Hear>(&r.alpha); // the second registration
                       // Remove has already taken the second registration. If this reset looked
                       // for an equal action instead, it would take the first one too.
                       r.second.Reset();
                   },
                   {"alpha 1", "bravo 1"}},
        HandleCase{"ClearLeavesHandlesNothingToRemove",
                   [](Registrations& r)
                   {
                       r.event.Clear();
                       r.first.Reset();
                   },
                   {}}),
    [](const testing::TestParamInfo<HandleCase>& handleCase) { return std::string(handleCase.param.name); });

TEST_F(Events, AHandleThatOutlivesItsEventOrFollowsItsMoveIsSafe)
{
    // Declared outside the block so that the event is destroyed first. The handle has to notice
    // this, and resetting it afterwards does nothing.
    Subscription outliving;
    {
        Event<int> shortLived;
        outliving = shortLived.Add<&Listener::Hear>(&alpha);
        EXPECT_TRUE(outliving.IsActive());
    }
    EXPECT_FALSE(outliving.IsActive());
    outliving.Reset();

    // A moved event keeps its registrations, and their handles still reach them.
    Subscription followed = event.Add<&Listener::Hear>(&alpha);
    Event<int> moved = std::move(event);
    moved.Invoke(1);
    // The registration was made on the old event object, so the handle must follow it to the new
    // one for this reset to take effect.
    followed.Reset();
    moved.Invoke(2);
    EXPECT_THAT(heard, ElementsAre("alpha 1"));
    EXPECT_TRUE(moved.Empty());
}

// An engine object that listens.
class Ear : public engine::Behaviour
{
public:
    void Hear(int value) { heard.push_back(GetGameObject().name + " " + std::to_string(value)); }
};

class ObjectListeners : public testing_support::WorldFixture
{
protected:
    // The base set-up has to be called explicitly because this override replaces it.
    void SetUp() override
    {
        WorldFixture::SetUp();
        heard.clear();
    }

    static Ear* MakeEar(const char* name) { return engine::GameObject::Create(name)->AddComponent<Ear>(); }
};

TEST_F(ObjectListeners, AListenerWhoseObjectIsGoneIsNotCalledWhileStillRegistered)
{
    Event<int> event;
    Ear* destroyedAtFrameEnd = MakeEar("late");
    Ear* destroyedAtOnce = MakeEar("gone");
    Subscription late = event.Add<&Ear::Hear>(destroyedAtFrameEnd);
    Subscription gone = event.Add<&Ear::Hear>(destroyedAtOnce);

    engine::World::DestroyImmediate(&destroyedAtOnce->GetGameObject());
    engine::World::Destroy(&destroyedAtFrameEnd->GetGameObject());
    event.Invoke(1); // until the end of the frame a destroyed object still answers
    // Completes the frame, and with it the deferred destruction, so both old listeners are gone
    // before the newcomer is made.
    RunFrames(1);
    // A new object may take a freed slot; the old registrations must not reach it.
    Ear* newcomer = MakeEar("newcomer");
    Subscription heardToo = event.Add<&Ear::Hear>(newcomer);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("late 1", "newcomer 2"));
    EXPECT_EQ(event.Count(), 3u) << "the dead registrations stay until their handles go";
}

TEST_F(ObjectListeners, AHandleKeptAcrossAWorldResetNamesNoObjectOfTheNextWorld)
{
    Event<int> outlivesTheWorld;
    Ear* old = MakeEar("old");
    const engine::ObjectRef<Ear> oldRef = old;
    const std::uint32_t oldSlot = old->InstanceId();
    Subscription kept = outlivesTheWorld.Add<&Ear::Hear>(old);

    engine::World::Reset();
    // The next world numbers its slots afresh: this ear takes the old one's slot.
    Ear* newcomer = MakeEar("newcomer");
    // The test proves something only if the slot is really reused, so it stops here when it is
    // not.
    ASSERT_EQ(newcomer->InstanceId(), oldSlot);

    // The slot number matches the newcomer, yet the old reference gives null, so a reference
    // cannot rest on the slot number alone.
    EXPECT_EQ(oldRef.Get(), nullptr);
    outlivesTheWorld.Invoke(1); // the old ear is deleted: calling it would be a use after free
    EXPECT_THAT(heard, IsEmpty());
}

void HearScene(const engine::Scene& scene)
{
    heard.push_back("scene " + scene.name);
}

TEST_F(ObjectListeners, AHandleThatOutlivesItsWorldRemovesNothingFromTheNext)
{
    using SceneListener = Action<const engine::Scene&>;
    Subscription old = engine::SceneManager::SceneLoaded().Add(SceneListener::Bind<&HearScene>());

    engine::World::Reset();
    // The same function is bound again, so the two actions are equal. A stale handle that removed
    // by equality would take out this new registration.
    Subscription current = engine::SceneManager::SceneLoaded().Add(SceneListener::Bind<&HearScene>());
    EXPECT_FALSE(old.IsActive());
    old.Reset();

    EXPECT_EQ(engine::SceneManager::SceneLoaded().Count(), 1u);
}

} // namespace
