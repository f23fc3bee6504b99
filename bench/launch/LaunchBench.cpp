// From launch to a menu that takes taps: the launch initializers, "Boot" with its one-second wait,
// the fade and "Main Menu" with its first-run set-up, until the page strip has laid itself out.
// Reported: the CPU of the whole way (manual time), the frames it took and the clock time a player
// waits (frames x step, the boot's wait included).
#include "Game.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Main_Menu/MenuSelectionPanel.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

constexpr float Step = 1.0f / 60.0f;
constexpr int FrameLimit = 600;

bool MenuTakesTaps()
{
    if (engine::SceneManager::ActiveScene().name != "Main Menu" || game::LevelManager::IsLoading())
    {
        return false;
    }
    const engine::GameObject* screen = engine::GameObject::Find("Menu Screen");
    const auto* panel = screen ? screen->GetComponent<game::MenuSelectionPanel>() : nullptr;
    return panel && panel->IsLaidOut();
}

void LaunchToInteractiveMenu(benchmark::State& state)
{
    int frames = 0;
    for (auto _ : state)
    {
        engine::World::Reset();
        const auto start = std::chrono::steady_clock::now();
        engine::Application::SetPresenting(true);
        engine::Screen::SetSize(540, 960);
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        game::Game::RegisterContent();
        game::Game::Launch();
        frames = 0;
        while (!MenuTakesTaps() && frames < FrameLimit)
        {
            engine::World::Frame(Step);
            ++frames;
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (frames >= FrameLimit)
        {
            state.SkipWithError("the menu never took taps");
            break;
        }
    }
    state.counters["frames"] = frames;
    state.counters["player_wait_s"] = static_cast<double>(frames) * Step;
    engine::World::Reset();
}
BENCHMARK(LaunchToInteractiveMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
