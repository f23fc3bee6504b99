// The menu with the park's world map shown, as a player sees it after entering the location: the
// whole menu frame presenting (spots' labels, the interface's draw list) on CPU, with its heap
// allocations and the interface's batches (= its draw calls); and, when a window can open (xvfb-run
// bench_menu_map), the rendered frame's time and draw calls (the map's scenery shares its meshes, so
// renderers of the same mesh go in one instanced call).
#include "../support/AllocationCounter.h"
#include "Game.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiDrawList.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace
{

constexpr float Step = 1.0f / 60.0f;
std::unique_ptr<engine::Window> window;

void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        engine::World::Frame(Step);
    }
}

// The menu up with the park's map entered; false (with the reason) when it does not come up.
bool EnterParkMap(std::string& problem)
{
    engine::World::Reset();
    engine::Application::SetPresenting(true);
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    game::Game::Launch();
    Frames(150);
    engine::GameObject* page = engine::GameObject::Find("Main Page");
    auto* locations = page ? page->GetComponent<game::LocationsScreenManager>() : nullptr;
    if (!locations)
    {
        problem = "the menu has no main page";
        return false;
    }
    locations->EnterLocation(nullptr);
    // Warm up: the spots' changes, the scenery's meshes, the draw lists' buffers.
    Frames(240);
    if (!locations->ShownMap())
    {
        problem = "the park's map did not show";
        return false;
    }
    return true;
}

void ReportScene(benchmark::State& state)
{
    std::set<const engine::Mesh*> meshes;
    for (const engine::MeshRenderer* renderer : engine::RenderWorld::Renderers())
    {
        meshes.insert(renderer->mesh.get());
    }
    state.counters["renderers"] = static_cast<double>(engine::RenderWorld::Renderers().size());
    state.counters["distinct_meshes"] = static_cast<double>(meshes.size());
    state.counters["ui_batches"] = static_cast<double>(engine::UiDrawList::Current().Batches().size());
}

// The whole menu frame on CPU (no GL), presenting.
void MenuFrameWithMap(benchmark::State& state)
{
    std::string problem;
    if (!EnterParkMap(problem))
    {
        state.SkipWithError(problem.c_str());
        engine::World::Reset();
        return;
    }
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = bench_support::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine::World::Frame(Step);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench_support::AllocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    ReportScene(state);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    engine::World::Reset();
}
BENCHMARK(MenuFrameWithMap)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The world frame and its rendering together, in a hidden window; draw calls of the whole frame.
void RenderedMenuFrameWithMap(benchmark::State& state)
{
    if (!window)
    {
        state.SkipWithError("no window");
        return;
    }
    std::string problem;
    if (!EnterParkMap(problem))
    {
        state.SkipWithError(problem.c_str());
        engine::World::Reset();
        return;
    }
    engine::Renderer& renderer = window->GetRenderer();
    renderer.RenderFrame(window->DrawableWidth(), window->DrawableHeight());
    for (auto _ : state)
    {
        engine::World::Frame(Step);
        renderer.RenderFrame(window->DrawableWidth(), window->DrawableHeight());
        renderer.WaitForGpu();
    }
    ReportScene(state);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["ui_draw_calls"] = renderer.Stats().uiDrawCalls;
    engine::World::Reset();
}
BENCHMARK(RenderedMenuFrameWithMap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string problem;
    bool noDisplay = false;
    window = engine::Window::Open({.hidden = true}, problem, noDisplay);
    if (!window)
    {
        std::printf(
            "bench_menu_map: no window (%s); the rendered frame is skipped (xvfb-run -a bench_menu_map)\n",
            problem.c_str());
    }
    benchmark::RunSpecifiedBenchmarks();
    engine::World::Reset();
    window.reset();
    benchmark::Shutdown();
    return 0;
}
