// The simulator's thread scaling: a batch of short battles played by 1 and by many threads that take
// runs from a shared queue, as roadsquad-sim does. Compare battles_per_second across the thread
// counts; each battle owns its thread's world, so the ratio should come close to the thread count.
#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr int Battles = 60;
// Game seconds of each battle: long enough for the horde to reach the squad.
constexpr float BattleSeconds = 8.0f;

void SimulatorBatch(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    const std::shared_ptr<const engine::AssetSource> assets = engine::Assets::Source();
    const std::string level = game::BattleSimulation::LevelPath(1);
    long long frames = 0;
    for (auto _ : state)
    {
        std::atomic<int> next{0};
        std::atomic<long long> played{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
        {
            workers.emplace_back(
                [&]
                {
                    for (int run = next++; run < Battles; run = next++)
                    {
                        game::BattleRequest request;
                        request.level = level;
                        request.seed = game::BattleSimulation::SeedOf(7, run);
                        request.maxTime = BattleSeconds;
                        request.assets = assets;
                        game::BattleResult result = game::BattleSimulation::Run(request);
                        played += static_cast<long long>(result.duration / request.step);
                    }
                });
        }
        for (std::thread& worker : workers)
        {
            worker.join();
        }
        frames += played;
    }
    state.counters["battles_per_second"] = benchmark::Counter(
        static_cast<double>(Battles) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(SimulatorBatch)->Arg(1)->Arg(15)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
