// A soak: many short battles of level 1 with the first-run team, one after another on one thread of
// one process, each in a fresh world as the simulator plays them. Run it from the debug build, where
// AddressSanitizer and its leak checker watch: memory must stay flat and nothing may leak. Prints
// the resident set every 100 battles on stderr; the counters give the growth from the first hundred
// battles to the last and the leaks found once the battles' thread has ended.
//
//   build/debug/bench/bench_soak                              (1000 battles, about 15 minutes, then 100)
//   build/debug/bench/bench_soak --benchmark_filter=Soak/100/     (100 battles)

#include "Simulation/BattleSimulation.h"
#include "engine/assets/AssetSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ROADSQUAD_SOAK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROADSQUAD_SOAK_LEAK_CHECK 1
#endif
#endif
#ifdef ROADSQUAD_SOAK_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace
{

// Resident set in MiB, from /proc.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// 1 when the leak checker finds leaks now (the process goes on), 0 when it finds none, -1 without
// it. Run it once the battles' thread has ended: what a live thread holds in its own storage looks
// leaked to the checker.
int LeakCheck()
{
#ifdef ROADSQUAD_SOAK_LEAK_CHECK
    return __lsan_do_recoverable_leak_check();
#else
    return -1;
#endif
}

struct SoakFigures
{
    double residentAfterHundred = 0.0;
    double residentAtEnd = 0.0;
    double peakResident = 0.0;
    int notStarted = 0;
};

SoakFigures PlayBattles(int battles)
{
    SoakFigures figures;
    game::BattleRequest request;
    request.level = game::BattleSimulation::LevelPath(1);
    request.assets = std::make_shared<engine::FolderAssetSource>(ROADSQUAD_ASSETS_DIR);
    // Short: the squad meets the first zombies, then the battle ends as a timeout.
    request.maxTime = 20.0f;
    for (int i = 1; i <= battles; ++i)
    {
        request.seed = static_cast<std::uint32_t>(i);
        const game::BattleResult result = game::BattleSimulation::Run(request);
        figures.notStarted += result.problem.empty() ? 0 : 1;
        if (i % 100 == 0 || i == battles)
        {
            const double resident = ResidentMiB();
            if (i == 100 || (battles < 100 && i == battles))
            {
                figures.residentAfterHundred = resident;
            }
            figures.residentAtEnd = resident;
            figures.peakResident = std::max(figures.peakResident, resident);
            std::fprintf(stderr, "soak: %4d battles, resident %.1f MiB\n", i, resident);
        }
    }
    return figures;
}

void Soak(benchmark::State& state)
{
    const int battles = static_cast<int>(state.range(0));
    // Battles talk a lot; warnings and errors still show.
    engine::Log::SetLevel(engine::LogLevel::Warning);
    SoakFigures figures;
    int leaks = 0;
    for (auto _ : state)
    {
        std::thread player([&] { figures = PlayBattles(battles); });
        player.join();
        leaks = LeakCheck();
    }
    state.counters["resident_after_100_mib"] = figures.residentAfterHundred;
    state.counters["resident_at_end_mib"] = figures.residentAtEnd;
    state.counters["resident_peak_mib"] = figures.peakResident;
    state.counters["growth_mib"] = figures.residentAtEnd - figures.residentAfterHundred;
    state.counters["leaks"] = leaks;
    state.counters["battles_not_started"] = figures.notStarted;
    if (leaks > 0 || figures.notStarted > 0)
    {
        state.SkipWithError("leaks found or battles that did not start");
    }
}
BENCHMARK(Soak)->Arg(1000)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
