#pragma once
// UnitManager: the squad registry. This part holds the unit roster: every entry under "Unit Settings",
// loaded once at launch in resource path order (the spawn order and the team screen's index), each
// with its saved flags restored.

#include <string_view>
#include <vector>

namespace game
{

class UnitSettings;

class UnitManager
{
public:
    static constexpr std::string_view UnitDataPath = "Unit Settings";
    static constexpr std::string_view UnitBasePrefabPath = "Unit Base";

    // Launch initializer: loads the roster and restores every entry's flags.
    static void Init();

    // Every roster entry, in resource path order.
    static const std::vector<UnitSettings*>& UnitDataArray();
};

} // namespace game
