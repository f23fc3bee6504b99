// Event bus: cost and heap allocations of one publish with listeners of both kinds.

#include "../support/AllocationCounter.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/CameraIsActiveEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

struct Listener
{
    long long calls = 0;
    void OnPayload(const game::CameraIsActiveEvent& event) { calls += event.IsActive ? 1 : 2; }
    void OnPlain() { ++calls; }
};

void PublishWithListeners(benchmark::State& state)
{
    engine::World::Reset();
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    std::vector<engine::Subscription> handles;
    for (Listener& listener : listeners)
    {
        handles.push_back(game::PubSubManager::RegisterListener<game::CameraIsActiveEvent>(
            game::ParameterizedAction<game::CameraIsActiveEvent>::Bind<&Listener::OnPayload>(&listener)));
        handles.push_back(game::PubSubManager::RegisterListener<game::CameraIsActiveEvent>(
            game::Action::Bind<&Listener::OnPlain>(&listener)));
    }
    long long before = bench_support::AllocationCount();
    long long publishes = 0;
    for (auto _ : state)
    {
        game::PubSubManager::Publish(game::CameraIsActiveEvent{true});
        ++publishes;
    }
    long long allocated = bench_support::AllocationCount() - before;
    state.counters["allocations_per_publish"] =
        benchmark::Counter(publishes ? static_cast<double>(allocated) / static_cast<double>(publishes) : 0.0);
    state.SetItemsProcessed(publishes);
    benchmark::DoNotOptimize(listeners.data());
    engine::World::Reset();
}
BENCHMARK(PublishWithListeners)->Arg(1)->Arg(8)->Arg(64);

void PublishWithoutListeners(benchmark::State& state)
{
    engine::World::Reset();
    long long before = bench_support::AllocationCount();
    long long publishes = 0;
    for (auto _ : state)
    {
        game::PubSubManager::Publish(game::LevelClearedEvent{});
        ++publishes;
    }
    state.counters["allocations_per_publish"] = benchmark::Counter(
        publishes ? static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(publishes)
                  : 0.0);
    engine::World::Reset();
}
BENCHMARK(PublishWithoutListeners);

} // namespace

BENCHMARK_MAIN();
