// What the interface costs per frame on the CPU: laying out and building the draw list of a canvas
// shaped like the battle screen with the drawer open and eight unit buttons, steady and with the coin
// counter changing every frame, with the heap allocations per frame (the goal is none) and the
// batches (= the interface's draw calls; the goal is at most 6). With a display (xvfb-run -a, or
// SDL_VIDEODRIVER=offscreen) a last case draws it too and reports the renderer's own count.
#include "../support/AllocationCounter.h"
#include "BattleScreen.h"
#include "Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiDrawList.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace
{

std::unique_ptr<engine::Window> window;

bench_support::BattleScreen Setup(int width, int height)
{
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    engine::Application::SetPresenting(true);
    engine::Screen::SetSize(width, height);
    bench_support::BattleScreen screen = bench_support::MakeBattleScreen();
    // Warm up: layouts settled, texts measured, buffers grown.
    for (int i = 0; i < 10; ++i)
    {
        engine::World::Frame(1.0f / 60.0f);
    }
    return screen;
}

void Report(benchmark::State& state, long long allocations)
{
    const engine::UiDrawList& list = engine::UiDrawList::Current();
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["quads"] = static_cast<double>(list.QuadCount());
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Arguments: the screen's width and height; the third is 1 when the coin counter changes each frame.
void InterfaceFrame(benchmark::State& state)
{
    bench_support::BattleScreen screen =
        Setup(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool counting = state.range(2) == 1;
    int coins = 100;
    const long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        if (counting)
        {
            screen.coins->text = std::to_string(coins++ % 1000);
        }
        // The Interface stage's work: layouts, then the draw list.
        engine::UiDrawList::Build();
        benchmark::DoNotOptimize(engine::UiDrawList::Current().Vertices().data());
    }
    Report(state, bench_support::AllocationCount() - before);
    engine::World::Reset();
}
BENCHMARK(InterfaceFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 2400, 0})
    ->Args({1080, 2400, 1})
    ->Unit(benchmark::kMicrosecond);

// The same canvas drawn by the renderer: the interface's own draw calls as the GPU gets them.
void InterfaceOnScreen(benchmark::State& state)
{
    if (!window)
    {
        state.SkipWithError("no display: run under xvfb-run -a or SDL_VIDEODRIVER=offscreen");
        return;
    }
    Setup(window->DrawableWidth(), window->DrawableHeight());
    window->DrawAndPresent();
    for (auto _ : state)
    {
        engine::World::Frame(1.0f / 60.0f);
        window->DrawAndPresent();
    }
    state.counters["ui_draw_calls"] = window->GetRenderer().Stats().uiDrawCalls;
    state.counters["draw_calls"] = window->GetRenderer().Stats().drawCalls;
    Report(state, 0);
    engine::World::Reset();
}
BENCHMARK(InterfaceOnScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string problem;
    bool noDisplay = false;
    window = engine::Window::Open({.hidden = true}, problem, noDisplay);
    if (!window)
    {
        std::printf("bench_ui: no window (%s); the on-screen case is skipped\n", problem.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    engine::World::Reset();
    window.reset();
    benchmark::Shutdown();
    return 0;
}
