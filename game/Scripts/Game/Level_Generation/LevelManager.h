#pragma once
// LevelManager: the single place that switches between the menu and a battle. It takes one load at a
// time, refuses a battle without a team, and covers the switch with the screen fade.
//
// A request is marked pending as soon as it is accepted and stays so until the new scene has
// loaded; requests in between are ignored (a double tap never starts two loads).

#include "Scripts/Game/Level_Generation/SceneType.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace game
{

class LevelManager
{
public:
    static void LoadScene(SceneType sceneType);

    // Raised when a battle is requested while no unit is selected.
    static engine::Event<>& onPlayWithoutTeam();

    // Whether a load was accepted and its scene has not finished loading yet.
    static bool IsLoading();
    // The load in progress, or the last one.
    static const engine::SceneLoad& CurrentLoading();

    // Decides whether a battle may start; until the roster exists every request is refused.
    static void SetTeamCheck(bool (*isTeamReady)());
    // Runs when the screen is covered and a battle is about to load (the battle's earnings reset).
    static void SetBeforeBattleLoad(void (*beforeBattleLoad)());
};

} // namespace game
