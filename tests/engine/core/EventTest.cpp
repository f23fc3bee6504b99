// Event and Action: delivery order, duplicate registrations, removal and changes during delivery.

#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Action;
using engine::Event;
using testing::ElementsAre;

std::vector<std::string> heard;

struct Listener
{
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;

    void Hear(int value) { heard.push_back(name + " " + std::to_string(value)); }
    void Shout(int value) { heard.push_back(name + " shouts " + std::to_string(value)); }
    // Changes the event while it is being delivered.
    void AddOther(int value)
    {
        Hear(value);
        event->Add<&Listener::Hear>(other);
    }
    void RemoveOther(int value)
    {
        Hear(value);
        event->Remove<&Listener::Hear>(other);
    }
};

void HearFreely(int value)
{
    heard.push_back("free " + std::to_string(value));
}

class Events : public testing::Test
{
protected:
    void SetUp() override { heard.clear(); }

    Event<int> event;
    Listener alpha{"alpha"};
    Listener bravo{"bravo"};
};

TEST_F(Events, ListenersHearInTheOrderTheyWereAdded)
{
    event.Add<&Listener::Hear>(&bravo);
    event.Add(Action<int>::Bind<&HearFreely>());
    event.Add<&Listener::Hear>(&alpha);

    event.Invoke(3);

    EXPECT_THAT(heard, ElementsAre("bravo 3", "free 3", "alpha 3"));
}

TEST_F(Events, AListenerRegisteredTwiceHearsTwice)
{
    event.Add<&Listener::Hear>(&alpha);
    event.Add<&Listener::Hear>(&alpha);

    event.Invoke(1);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "alpha 1"));
    EXPECT_EQ(event.Count(), 2u);
}

TEST_F(Events, RemoveTakesOutTheLastEqualRegistrationOnly)
{
    event.Add<&Listener::Hear>(&alpha);
    event.Add<&Listener::Hear>(&bravo);
    event.Add<&Listener::Hear>(&alpha);
    event.Add<&Listener::Shout>(&alpha);

    event.Remove<&Listener::Hear>(&alpha);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 2", "bravo 2", "alpha shouts 2"));
}

TEST_F(Events, RemovingWhatWasNeverAddedChangesNothing)
{
    event.Add<&Listener::Hear>(&alpha);

    event.Remove<&Listener::Hear>(&bravo);
    event.Remove<&Listener::Shout>(&alpha);
    event.Remove(Action<int>::Bind<&HearFreely>());
    event.Invoke(4);

    EXPECT_THAT(heard, ElementsAre("alpha 4"));
}

TEST_F(Events, RemovingTheLastListenerLeavesTheEventEmpty)
{
    event.Add<&Listener::Hear>(&alpha);

    event.Remove<&Listener::Hear>(&alpha);
    event.Invoke(5);

    EXPECT_TRUE(event.Empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(Events, ActionsMadeSeparatelyForTheSameTargetAndRoutineCompareEqual)
{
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
    event.Add<&Listener::AddOther>(&alpha);

    event.Invoke(1);
    event.Remove<&Listener::AddOther>(&alpha);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "bravo 2"));
}

TEST_F(Events, AListenerRemovedDuringDeliveryStillHearsThatDelivery)
{
    alpha.event = &event;
    alpha.other = &bravo;
    event.Add<&Listener::RemoveOther>(&alpha);
    event.Add<&Listener::Hear>(&bravo);

    event.Invoke(1);
    event.Invoke(2);

    EXPECT_THAT(heard, ElementsAre("alpha 1", "bravo 1", "alpha 2"));
}

} // namespace
