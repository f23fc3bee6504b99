/*
 * Checks in which order published events reach their listeners, and how registrations end.
 * Listeners are mostly Recorder routines that append to one shared log, so a test publishes and
 * then compares the whole log with the expected calls. RegisterListener returns a Subscription
 * that takes its registration away when it is reset or destroyed, which is why tests hold on to
 * the handles even when they never use them. Coroutine waits are a separate path: they end through
 * PublishCoroutineEvent and need frames to run.
 */
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

using engine::Subscription;
using game::Action;
using game::ParameterizedAction;
using game::PubSubManager;

namespace
{

struct Ping
{
    // Shows up in the payload listeners' log lines, so a test can tell which publish a call came
    // from.
    int value = 0;
};
// An event type nobody listens to, for checking that Ping listeners stay silent.
struct Other
{
};

// Records every call it gets, in order, into one shared log.
struct Recorder
{
    std::vector<std::string>* log = nullptr;
    std::string label;

    void OnPayload(const Ping& ping) { log->push_back(label + ":payload " + std::to_string(ping.value)); }
    void OnPlain() { log->push_back(label + ":plain"); }
};

class PubSubManagerTest : public testing_support::GameFixture
{
protected:
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    Recorder b{&log, "b"};
    // Holds the handles of listeners that should last for the whole test. It is declared last and
    // so destroyed first, while the recorders and the log still exist.
    std::vector<Subscription> kept;
};

TEST_F(PubSubManagerTest, PayloadListenersRunBeforePlainOnesEachInRegistrationOrder)
{
    // Plain and payload listeners are registered interleaved: a plain, b payload, a payload, b
    // plain. Payload listeners must all run first, b before a, and then the plain ones, a before
    // b, so neither registration order across the kinds nor the labels' order could give the
    // expected log.
    kept.push_back(PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&a)));
    kept.push_back(
        PubSubManager::RegisterListener<Ping>(ParameterizedAction<Ping>::Bind<&Recorder::OnPayload>(&b)));
    kept.push_back(
        PubSubManager::RegisterListener<Ping>(ParameterizedAction<Ping>::Bind<&Recorder::OnPayload>(&a)));
    kept.push_back(PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&b)));

    PubSubManager::Publish(Ping{7});
    EXPECT_EQ(log, (std::vector<std::string>{"b:payload 7", "a:payload 7", "a:plain", "b:plain"}));

    log.clear();
    PubSubManager::Publish(Other{});
    EXPECT_TRUE(log.empty()) << "listeners are keyed by the exact event type";
}

// Registering does not filter duplicates, and unregistering by listener removes one match per
// call. Two entries thus need two calls, and a third finds nothing.
TEST_F(PubSubManagerTest, TwiceRegisteredListenerIsCalledTwiceAndOneUnregisterLeavesOne)
{
    auto listener = Action::Bind<&Recorder::OnPlain>(&a);
    kept.push_back(PubSubManager::RegisterListener<Ping>(listener));
    kept.push_back(PubSubManager::RegisterListener<Ping>(listener));
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(log.size(), 2u);

    // A separately made listener for the same object and routine is the same listener.
    PubSubManager::UnregisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&a));
    log.clear();
    PubSubManager::Publish(Ping{});
    EXPECT_EQ(log.size(), 1u);

    PubSubManager::UnregisterListener<Ping>(listener);
    EXPECT_FALSE(PubSubManager::HasPlainEntry<Ping>()) << "an empty list leaves no entry behind";
    PubSubManager::UnregisterListener<Ping>(listener); // nothing registered: nothing happens
    log.clear();
    PubSubManager::Publish(Ping{});
    EXPECT_TRUE(log.empty());
}

// Changes the registrations from inside its own delivery: it drops itself, removes another payload
// listener that is still due, and adds a plain one.
struct SelfRemover
{
    std::vector<std::string>* log = nullptr;
    Recorder* plainToAdd = nullptr;
    // Filled in after registering, because the listener needs this object's address before there
    // is a handle to store.
    Subscription self{};
    Subscription added{};

    void OnPayload(const Ping&)
    {
        log->push_back("remover");
        self.Reset();
        PubSubManager::UnregisterListener<Ping>(
            ParameterizedAction<Ping>::Bind<&Recorder::OnPayload>(plainToAdd));
        // The handle has to be stored, since a discarded one would end the new registration at
        // once.
        added = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(plainToAdd));
    }
};

TEST_F(PubSubManagerTest, ChangesDuringDeliveryApplyFromTheNextListFetch)
{
    SelfRemover remover{&log, &b};
    remover.self = PubSubManager::RegisterListener<Ping>(
        ParameterizedAction<Ping>::Bind<&SelfRemover::OnPayload>(&remover));
    kept.push_back(
        PubSubManager::RegisterListener<Ping>(ParameterizedAction<Ping>::Bind<&Recorder::OnPayload>(&b)));

    PubSubManager::Publish(Ping{1});
    // b's payload listener was removed mid-delivery (and the remover reset its own handle) but still
    // runs in this one; the plain listener
    // added during the payload phase already runs in the plain phase of the same publish.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "b:payload 1", "b:plain"}));

    log.clear();
    // Now the changes show in full: no payload listener is left, so only the plain one added
    // during the first publish runs.
    PubSubManager::Publish(Ping{2});
    EXPECT_EQ(log, (std::vector<std::string>{"b:plain"}));
}

TEST_F(PubSubManagerTest, SignalledWaitFinishesOnlyAfterASignalIssuedAfterItWasRegistered)
{
    // The only test here that calls Initialize; it is also the only one that uses coroutine waits.
    PubSubManager::Initialize();
    PubSubManager::PublishCoroutineEvent<Ping>(); // before any wait: changes nothing

    engine::RoutineHandle wait = PubSubManager::RegisterCoroutineListener<Ping>();
    ASSERT_TRUE(wait.IsValid());
    // Three frames go by without ending the wait, so the signal sent before it was not remembered
    // for it.
    RunFrames(3);
    EXPECT_TRUE(wait.IsRunning());

    PubSubManager::PublishCoroutineEvent<Ping>();
    RunFrames(1);
    EXPECT_FALSE(wait.IsRunning());

    engine::RoutineHandle later = PubSubManager::RegisterCoroutineListener<Ping>();
    RunFrames(2);
    EXPECT_TRUE(later.IsRunning()) << "a new wait needs a new signal";
}

// The first and last registrations are equal listeners with a different one between them, so the
// log's order shows which of the two a handle removed.
TEST_F(PubSubManagerTest, HandlesUnregisterTheirOwnRegistrationAndTheLastTakesTheEntry)
{
    Subscription first = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&a));
    Subscription middle = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&b));
    Subscription last = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&a));
    Subscription payload =
        PubSubManager::RegisterListener<Ping>(ParameterizedAction<Ping>::Bind<&Recorder::OnPayload>(&b));

    first.Reset(); // its own registration, not the last equal one
    // The registration passes to the new handle. It must stay alive after the move and end only
    // when the new handle is reset.
    Subscription moved = std::move(last);
    PubSubManager::Publish(Ping{3});
    // With the first entry gone the order is b, then a. Had the last equal entry been removed
    // instead, a would come before b.
    EXPECT_EQ(log, (std::vector<std::string>{"b:payload 3", "b:plain", "a:plain"}));

    payload.Reset();
    EXPECT_FALSE(PubSubManager::HasParameterizedEntry<Ping>());
    {
        // The handle dies at the end of this block, which must unregister b's plain listener just
        // as Reset would.
        Subscription gone = std::move(middle);
    }
    moved.Reset();
    EXPECT_FALSE(PubSubManager::HasPlainEntry<Ping>()) << "the last handle takes the entry with it";
}

TEST_F(PubSubManagerTest, AHandleThatOutlivesItsWorldRemovesNothingFromTheNext)
{
    Subscription old = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&a));

    // The reset drops the old world's registrations, but the handle object lives on in the test.
    // Resetting it later must not touch the new world's entry, even though that is the first one
    // there, as the old one was in its own world.
    engine::World::Reset();
    Subscription current = PubSubManager::RegisterListener<Ping>(Action::Bind<&Recorder::OnPlain>(&b));
    EXPECT_FALSE(old.IsActive());
    old.Reset();
    PubSubManager::Publish(Ping{});

    EXPECT_EQ(log, (std::vector<std::string>{"b:plain"}));
}

// A listener that is an engine object.
class Hearer : public engine::Behaviour
{
public:
    // Must be set before the first publish, because OnPlain uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPlain() { log->push_back(GetGameObject().name); }
};

TEST_F(PubSubManagerTest, AListenerWhoseObjectIsGoneIsNotCalledWhileStillRegistered)
{
    auto* hearer = engine::GameObject::Create("hearer")->AddComponent<Hearer>();
    hearer->log = &log;
    Subscription forgotten = PubSubManager::RegisterListener<Ping>(Action::Bind<&Hearer::OnPlain>(hearer));

    PubSubManager::Publish(Ping{});
    // Destroys the object at once, without waiting for a frame, so that the next publish already
    // meets a listener whose object is gone.
    engine::World::DestroyImmediate(&hearer->GetGameObject());
    PubSubManager::Publish(Ping{});

    EXPECT_EQ(log, (std::vector<std::string>{"hearer"}));
    EXPECT_TRUE(PubSubManager::HasPlainEntry<Ping>()) << "still registered until its handle goes";
}

} // namespace
