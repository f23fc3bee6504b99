/*
 * Loads the character stat records into per-world state, initializes each one and hands out the
 * list by reference.
 */
#include "Scripts/Game/Upgrades/UnitUpgradesManager.h"

#include "Scripts/Game/Characters/CharacterSettings.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct UnitUpgradesState
{
    std::vector<CharacterSettings*> characterUpgradeSettingsList;
};

UnitUpgradesState& State()
{
    return engine::WorldState<UnitUpgradesState>::Get();
}
} // namespace

void UnitUpgradesManager::Initialize()
{
    UnitUpgradesState& state = State();
    state.characterUpgradeSettingsList = engine::Assets::LoadAll<CharacterSettings>(CharacterSettingsPath);
    for (CharacterSettings* settings : state.characterUpgradeSettingsList)
    {
        // Works on the loaded records through their pointers, so whoever holds the same record
        // sees the result.
        settings->Initialize();
    }
}

const std::vector<CharacterSettings*>& UnitUpgradesManager::CharacterUpgradeSettingsList()
{
    // Refers to the stored list itself, so a later Initialize also changes what a kept reference
    // shows.
    return State().characterUpgradeSettingsList;
}

} // namespace game
