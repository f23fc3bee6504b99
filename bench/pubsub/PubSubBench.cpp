// Event bus: cost and heap allocations of one publish with listeners of both kinds, and of adding
// and dropping a listener of an engine Event in steady play.

#include "../support/AllocationCounter.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/CameraIsActiveEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

// Times publishing on the static event bus and the joining and leaving of a listener on a single
// engine Event. Register gives each listener two subscriptions to the same event type, one handler
// taking the payload and one taking nothing, and MeasurePublishes then runs the shared timed loop
// over them. Plain structs and engine components go through the same template, so their results
// differ only by the kind of listener. Subscriptions hold bare listener addresses, so listeners
// must not move while subscribed.
struct Listener
{
    long long calls = 0;
    void OnPayload(const game::CameraIsActiveEvent& event) { calls += event.IsActive ? 1 : 2; }
    void OnPlain() { ++calls; }
};

// The same listener as an engine object: each call first checks that the object is still there.
class ListenerComponent : public engine::Behaviour
{
public:
    long long calls = 0;
    // The sum depends on the field, so the handler has to read the payload.
    void OnPayload(const game::CameraIsActiveEvent& event) { calls += event.IsActive ? 1 : 2; }
    void OnPlain() { ++calls; }
};

template <class T> void Register(std::vector<engine::Subscription>& handles, T* listener)
{
    // Two handlers per listener: with 64 listeners one publish makes 128 calls and, as IsActive is
    // true there, adds 2 to each listener's count.
    handles.push_back(game::PubSubManager::RegisterListener<game::CameraIsActiveEvent>(
        game::ParameterizedAction<game::CameraIsActiveEvent>::Bind<&T::OnPayload>(listener)));
    handles.push_back(game::PubSubManager::RegisterListener<game::CameraIsActiveEvent>(
        game::Action::Bind<&T::OnPlain>(listener)));
}

void MeasurePublishes(benchmark::State& state)
{
    long long before = bench_support::AllocationCount();
    long long publishes = 0;
    for (auto _ : state)
    {
        game::PubSubManager::Publish(game::CameraIsActiveEvent{true});
        ++publishes;
    }
    // Taken before the counters are filled, as a new map entry may allocate and would be charged
    // to the publishes.
    long long allocated = bench_support::AllocationCount() - before;
    state.counters["allocations_per_publish"] =
        benchmark::Counter(publishes ? static_cast<double>(allocated) / static_cast<double>(publishes) : 0.0);
    state.SetItemsProcessed(publishes);
}

void PublishWithListeners(benchmark::State& state)
{
    engine::World::Reset();
    // Sized once, before any address is taken; growing the vector later would move the elements
    // and leave the bound pointers dangling.
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    std::vector<engine::Subscription> handles;
    for (Listener& listener : listeners)
    {
        Register(handles, &listener);
    }
    MeasurePublishes(state);
    benchmark::DoNotOptimize(listeners.data());
    handles.clear();
    engine::World::Reset();
}
BENCHMARK(PublishWithListeners)->Arg(1)->Arg(8)->Arg(64);

void PublishToObjectListeners(benchmark::State& state)
{
    engine::World::Reset();
    std::vector<engine::Subscription> handles;
    for (long long i = 0; i < state.range(0); ++i)
    {
        Register(handles, engine::GameObject::Create("Listener")->AddComponent<ListenerComponent>());
    }
    MeasurePublishes(state);
    // Unsubscribes while the listener components are still in the world.
    handles.clear();
    engine::World::Reset();
}
BENCHMARK(PublishToObjectListeners)->Arg(1)->Arg(8)->Arg(64);

void PublishWithoutListeners(benchmark::State& state)
{
    engine::World::Reset();
    long long before = bench_support::AllocationCount();
    long long publishes = 0;
    for (auto _ : state)
    {
        // Nothing in this program's benchmarks registers for this event type, which leaves the
        // bare cost of a publish.
        game::PubSubManager::Publish(game::LevelClearedEvent{});
        ++publishes;
    }
    // The right side of an assignment is evaluated first, so the count is read before the new
    // counter entry can allocate.
    state.counters["allocations_per_publish"] =
        benchmark::Counter(publishes ? static_cast<double>(bench_support::AllocationCount() - before) /
                                           static_cast<double>(publishes)
                                     : 0.0);
    engine::World::Reset();
}
BENCHMARK(PublishWithoutListeners);

// A listener joining and leaving an engine Event that already has others, as units do with their
// target's death notification all battle long.
void EventSubscribeAndReset(benchmark::State& state)
{
    engine::Event<> event;
    std::vector<Listener> others(static_cast<std::size_t>(state.range(0)));
    // Declared after the event and the listeners, so on return the subscriptions are destroyed
    // before either of them.
    std::vector<engine::Subscription> handles;
    for (Listener& other : others)
    {
        handles.push_back(event.Add<&Listener::OnPlain>(&other));
    }
    Listener joining;
    event.Add<&Listener::OnPlain>(&joining).Reset(); // the event's first Add makes its list
    long long before = bench_support::AllocationCount();
    long long cycles = 0;
    for (auto _ : state)
    {
        // Each cycle ends with as many listeners as it began: with an argument of 8 the event goes
        // from 8 to 9 and back.
        engine::Subscription handle = event.Add<&Listener::OnPlain>(&joining);
        handle.Reset();
        ++cycles;
    }
    state.counters["allocations_per_cycle"] = benchmark::Counter(
        cycles ? static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(cycles)
               : 0.0);
    state.SetItemsProcessed(cycles);
}
BENCHMARK(EventSubscribeAndReset)->Arg(0)->Arg(8);

} // namespace

BENCHMARK_MAIN();
