#pragma once
// UnitUpgradesManager: loads every stat record under "Character Settings" (subfolders included: the
// units' and the zombies' alike) at launch and links each to its upgrades, so that a purchase reaches
// every unit that uses the record.

#include <vector>

namespace game
{

class CharacterSettings;

class UnitUpgradesManager
{
public:
    static constexpr const char* CharacterSettingsPath = "Character Settings";

    // Launch initializer; the upgrade records' levels are loaded before (UpgradesManager).
    static void Initialize();

    // Every stat record in resource path order.
    static const std::vector<CharacterSettings*>& CharacterUpgradeSettingsList();
};

} // namespace game
