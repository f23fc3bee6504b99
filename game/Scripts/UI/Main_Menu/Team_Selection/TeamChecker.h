#pragma once
// TeamChecker: whether the player has a team. A battle starts only with at least one roster entry
// selected (LevelManager::LoadScene refuses otherwise). The menu's play-button component of the team
// screen builds on this class.

#include "engine/core/Component.h"

namespace game
{

class TeamChecker : public engine::Behaviour
{
public:
    // At least one entry of UnitManager's roster is selected.
    static bool IsTeamReady();
};

} // namespace game
