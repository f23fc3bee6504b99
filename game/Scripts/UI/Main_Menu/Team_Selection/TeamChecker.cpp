#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"

#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"

#include <algorithm>

namespace game
{

bool TeamChecker::IsTeamReady()
{
    const auto& roster = UnitManager::UnitDataArray();
    return std::any_of(roster.begin(), roster.end(),
                       [](const UnitSettings* entry) { return entry->IsSelected(); });
}

} // namespace game
