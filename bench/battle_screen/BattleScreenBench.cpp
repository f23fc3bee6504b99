// The battle as a player sees it: level 1 with a full team of four (as many as the team page holds), the
// game's own battle screen built from its screens, the upgrade drawer open on the first unit, a
// standing horde, and every frame presenting (posed rigs, the interface's draw list) as under a window.
// Reported per frame: the interface's CPU (layouts and draw list; goal under 0.2 ms on one core), its
// batches (= the interface's draw calls; goal at most 6), and the heap allocations of the whole battle
// frame (goal: none).
#include "../support/AllocationCounter.h"
#include "../support/StandingHorde.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace
{

using namespace bench_support;

constexpr int FullSquad = 4;
constexpr int Horde = 100;

// The strip's buttons wholly inside the strip and on the screen.
int ButtonsThatFit()
{
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    int fitting = 0;
    for (const auto& handle : game::UIUpgradePanel::unitButtons())
    {
        const game::UIUnitButton* button = handle.Get();
        const engine::Transform* holder = button ? button->GetTransform().Parent() : nullptr;
        const engine::Transform* strip = holder ? holder->Parent() : nullptr;
        const auto* rect = button ? button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        const auto* stripRect =
            strip ? strip->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect || !stripRect)
        {
            continue;
        }
        const engine::Rect own = rect->ScreenRect();
        const engine::Rect outer = stripRect->ScreenRect();
        // Half a pixel of rounding either way.
        const bool inStrip = own.x >= outer.x - 0.5f && own.XMax() <= outer.XMax() + 0.5f &&
                             own.y >= outer.y - 0.5f && own.YMax() <= outer.YMax() + 0.5f;
        const bool onScreen =
            own.x >= -0.5f && own.y >= -0.5f && own.XMax() <= width + 0.5f && own.YMax() <= height + 0.5f;
        fitting += inStrip && onScreen ? 1 : 0;
    }
    return fitting;
}

// A presenting battle with the full squad and the drawer open; false (with the reason) when the
// screen does not come up as it should.
bool EnterBattleWithDrawerOpen(int width, int height, std::string& problem)
{
    EnterBattle(FullSquad, true);
    engine::Screen::SetSize(width, height);
    const auto& buttons = game::UIUpgradePanel::unitButtons();
    if (buttons.size() != FullSquad || !buttons.front())
    {
        problem = "the strip has " + std::to_string(buttons.size()) + " unit buttons, not " +
                  std::to_string(FullSquad);
        return false;
    }
    buttons.front()->Select();
    // Warm up: the drawer slides up, the pools and every list grow to what this horde needs.
    for (int i = 0; i < 1800; ++i)
    {
        Maintain(Horde);
        Frames(1);
    }
    if (!game::UIUpgradePanelToggler::IsOpen())
    {
        problem = "the drawer did not open";
        return false;
    }
    if (const int fitting = ButtonsThatFit(); fitting != FullSquad)
    {
        problem = std::to_string(FullSquad - fitting) + " of the " + std::to_string(FullSquad) +
                  " unit buttons stick out of the strip";
        return false;
    }
    return true;
}

void ReportScreen(benchmark::State& state)
{
    const engine::UiDrawList& list = engine::UiDrawList::Current();
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    state.counters["unit_buttons"] = static_cast<double>(game::UIUpgradePanel::unitButtons().size());
    state.counters["zombies"] = LivingZombies();
}

// The interface's share of a frame: after each whole battle frame, the Interface stage's work again
// (every canvas laid out, then the draw list built), timed alone. Arguments: screen width and height.
void BattleScreenInterface(benchmark::State& state)
{
    std::string problem;
    if (!EnterBattleWithDrawerOpen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   problem))
    {
        state.SkipWithError(problem.c_str());
        engine::World::Reset();
        return;
    }
    long long allocations = 0;
    for (auto _ : state)
    {
        Maintain(Horde);
        engine::World::Frame(Step);
        const long long before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::UiDrawList::Build();
        benchmark::DoNotOptimize(engine::UiDrawList::Current().Vertices().data());
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    ReportScreen(state);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    engine::World::Reset();
}
BENCHMARK(BattleScreenInterface)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole battle frame with the screen on (everything but topping up the horde), with its heap
// allocations. Arguments: screen width and height.
void BattleScreenFrame(benchmark::State& state)
{
    std::string problem;
    if (!EnterBattleWithDrawerOpen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                   problem))
    {
        state.SkipWithError(problem.c_str());
        engine::World::Reset();
        return;
    }
    long long allocations = 0;
    for (auto _ : state)
    {
        Maintain(Horde);
        const long long before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::World::Frame(Step);
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    ReportScreen(state);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    engine::World::Reset();
}
BENCHMARK(BattleScreenFrame)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
