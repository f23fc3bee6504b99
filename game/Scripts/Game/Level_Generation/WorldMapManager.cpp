/*
 * Loads the level records into per-world state, numbers them, and subscribes a handler that
 * completes the level carried by a level-passed event. InitLevelSettings has to run before the
 * list is read.
 */
#include "Scripts/Game/Level_Generation/WorldMapManager.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/LevelPassedEvent.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct WorldMapState
{
    std::vector<LevelSettings*> levelSettings;
    engine::Subscription levelPassed;
};

WorldMapState& State()
{
    return engine::WorldState<WorldMapState>::Get();
}
} // namespace

void WorldMapManager::InitLevelSettings()
{
    WorldMapState& state = State();
    state.levelSettings = engine::Assets::LoadAll<LevelSettings>("Level Settings");
    for (std::size_t i = 0; i < state.levelSettings.size(); ++i)
    {
        // Index 0 becomes level 1, so the order LoadAll returns decides each level's number.
        state.levelSettings[i]->LoadSettings(static_cast<int>(i) + 1);
    }
    // Drops any earlier subscription first, so a repeated call never has two listeners registered
    // at once.
    state.levelPassed.Reset();
    state.levelPassed = PubSubManager::RegisterListener<LevelPassedEvent>(
        ParameterizedAction<LevelPassedEvent>::Bind<&WorldMapManager::LevelComplete>());
}

const std::vector<LevelSettings*>& WorldMapManager::levelSettings()
{
    return State().levelSettings;
}

void WorldMapManager::LevelComplete(const LevelPassedEvent& data)
{
    if (data.LevelSettings)
    {
        data.LevelSettings->CompleteLevel();
    }
}

} // namespace game
