/*
 * Holds one requested level per world and starts its battle once the main menu has settled.
 * Request stores the level and hooks Check into the frame update, Check waits for the right moment
 * and starts the level, and Done reports that nothing is waiting.
 */
#include "LevelStart.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace roadsquad
{

namespace
{
struct Pending
{
    std::string levelPath;
    bool waiting = false;
    bool hooked = false;
    // Frames the menu has been up and idle; one full frame lets its start-up components run.
    int menuFrames = 0;
};

Pending& State()
{
    return engine::WorldState<Pending>::Get();
}

void Check()
{
    Pending& pending = State();
    if (!pending.waiting)
    {
        return;
    }
    if (engine::SceneManager::ActiveScene().name != "Main Menu" || game::LevelManager::IsLoading())
    {
        // The count starts over, so the idle frames must come in a row.
        pending.menuFrames = 0;
        return;
    }
    // The first idle frame makes the count 1 and returns; the second makes it 2 and goes on.
    if (++pending.menuFrames < 2)
    {
        return;
    }
    // Cleared before the start is tried, so a refused level is logged once and not tried again.
    pending.waiting = false;
    std::string problem;
    if (game::BattleSimulation::StartLevel(pending.levelPath, problem))
    {
        engine::Log::Info("app", "starting the battle of \"{}\"", pending.levelPath);
    }
    else
    {
        engine::Log::Error("app", "the battle of \"{}\" cannot start: {}", pending.levelPath, problem);
    }
}
} // namespace

void LevelStart::Request(int number)
{
    Pending& pending = State();
    pending.levelPath = game::BattleSimulation::LevelPath(number);
    // With an empty path nothing waits, and Done is true at once.
    pending.waiting = !pending.levelPath.empty();
    pending.menuFrames = 0;
    if (!pending.hooked)
    {
        engine::World::AddFrameHook(engine::FrameStage::Update, &Check);
        pending.hooked = true;
    }
}

bool LevelStart::Done()
{
    return !State().waiting;
}

} // namespace roadsquad
