// A whole battle frame of level 1 with a squad of four against a standing horde: the frame cost at
// growing horde sizes, and the heap allocations per frame once the pools have grown (goal: none).
#include "../support/AllocationCounter.h"
#include "../support/StandingHorde.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace bench_support;

void BattleFrame(benchmark::State& state)
{
    const int horde = static_cast<int>(state.range(0));
    EnterBattle();
    // Warm up: the pools and every list grow to what this horde needs.
    for (int i = 0; i < 1800; ++i)
    {
        Maintain(horde);
        Frames(1);
    }
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Maintain(horde);
        const long long before = bench_support::AllocationCount();
        state.ResumeTiming();
        engine::World::Frame(Step);
        allocations += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["zombies"] = LivingZombies();
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::World::Reset();
}
BENCHMARK(BattleFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
