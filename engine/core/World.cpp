#include "engine/core/World.h"

#include "engine/core/WorldData.h"

// The frame, its hooks and the world's lifetime. Objects and their lifecycle are in WorldObjects.cpp,
// routines and delayed calls in WorldRoutines.cpp.

namespace engine
{

namespace detail
{

thread_local std::unique_ptr<WorldData> currentWorld;

namespace
{
// A frame that took very long (a debugger break) must not run hundreds of fixed steps.
constexpr int MaxFixedStepsPerFrame = 8;
} // namespace

WorldData& Data()
{
    if (!currentWorld)
    {
        currentWorld = std::make_unique<WorldData>();
    }
    return *currentWorld;
}

void WorldAccess::Teardown(WorldData& data)
{
    for (RoutineEntry& entry : data.routines)
    {
        if (entry.coroutine)
        {
            entry.coroutine.destroy();
            entry.coroutine = nullptr;
        }
    }
    data.routines.clear();
    // Children first so no object outlives the parent it points at.
    for (auto it = data.gameObjects.rbegin(); it != data.gameObjects.rend(); ++it)
    {
        delete *it;
    }
    data.gameObjects.clear();
    data.behaviours.clear();
    data.updating.clear();
    data.lateUpdating.clear();
}

void WorldAccess::RunHooks(FrameStage stage)
{
    // By index: a hook may add hooks to its own stage (they run from this pass on).
    auto& hooks = Data().hooks[static_cast<std::size_t>(stage)];
    for (std::size_t i = 0; i < hooks.size(); ++i)
    {
        hooks[i]();
    }
}

} // namespace detail

using namespace detail;

void World::Frame(float realSeconds)
{
    // The stages of FrameStage, in its order.
    WorldData& data = Data();
    Clocks& clocks = data.clocks;
    clocks.frameCount++;
    clocks.unscaledDeltaTime = realSeconds;
    clocks.deltaTime = realSeconds * clocks.timeScale;
    clocks.gameClock += static_cast<double>(clocks.deltaTime);
    clocks.realClock += static_cast<double>(realSeconds);
    WorldAccess::RunHooks(FrameStage::Clocks);

    SceneManager::ProcessPendingLoad();
    WorldAccess::RunHooks(FrameStage::SceneLoad);

    WorldAccess::RunStarts();
    WorldAccess::RunHooks(FrameStage::Starts);

    WorldAccess::RunHooks(FrameStage::TextQueue);
    WorldAccess::RunHooks(FrameStage::Pointer);

    clocks.fixedAccumulator += static_cast<double>(clocks.deltaTime);
    int steps = 0;
    while (clocks.fixedDeltaTime > 0.0f &&
           IsDue(clocks.fixedAccumulator, static_cast<double>(clocks.fixedDeltaTime), clocks.fixedDeltaTime))
    {
        clocks.fixedAccumulator -= static_cast<double>(clocks.fixedDeltaTime);
        if (steps++ < MaxFixedStepsPerFrame)
        {
            WorldAccess::RunHooks(FrameStage::FixedStep);
        }
    }

    WorldAccess::ForEachRunning(data.updating, [](Behaviour& behaviour) { behaviour.Update(); });
    WorldAccess::RunHooks(FrameStage::Update);

    WorldAccess::RunHooks(FrameStage::Navigation);
    WorldAccess::RunHooks(FrameStage::Animators);
    WorldAccess::RunHooks(FrameStage::Tweens);

    WorldAccess::RunRoutines();
    WorldAccess::RunDelayedCalls();
    WorldAccess::RunTimedDestroys();
    WorldAccess::RunHooks(FrameStage::Routines);

    WorldAccess::ForEachRunning(data.lateUpdating, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
    WorldAccess::RunHooks(FrameStage::LateUpdate);
    WorldAccess::RunHooks(FrameStage::Interface);

    WorldAccess::RunHooks(FrameStage::Visuals);
    WorldAccess::RunHooks(FrameStage::Rigs);

    WorldAccess::ProcessDestroyQueue();
    WorldAccess::CompactLists();
    WorldAccess::RunHooks(FrameStage::EndOfFrame);
}

void World::Reset()
{
    if (!currentWorld)
    {
        return;
    }
    std::unique_ptr<WorldData> old = std::move(currentWorld);
    WorldAccess::Teardown(*old);
    // Services are dropped after the objects, newest first; anything they create lands in the new world.
    std::vector<std::function<void()>> resets = std::move(old->resets);
    for (auto it = resets.rbegin(); it != resets.rend(); ++it)
    {
        (*it)();
    }
    old.reset();
}

void World::AddFrameHook(FrameStage stage, void (*hook)())
{
    Data().hooks[static_cast<std::size_t>(stage)].push_back(hook);
}

void World::OnReset(std::function<void()> reset)
{
    Data().resets.push_back(std::move(reset));
}

} // namespace engine
