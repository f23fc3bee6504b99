/*
 * Uses a saved flag to run the starting selection once; a missing flag reads as 0 and counts as
 * the first run.
 */
#include "Scripts/Helpers/GameInitializer.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/core/Log.h"

namespace game
{

void GameInitializer::Awake()
{
    if (SaveManager::Load<int>(GameIsInitialized, 0) == 1)
    {
        return;
    }
    // Saved before the loop, so the set-up counts as done even when no listed unit is unlocked.
    SaveManager::Save<int>(GameIsInitialized, 1);
    engine::Log::Info("game", "first run: setting up the starting team");
    for (UnitSettings* unit : defaultSelectedUnits)
    {
        if (unit && unit->IsUnlocked())
        {
            unit->Select();
        }
    }
}

} // namespace game
