#pragma once
// LevelManager: the single place that switches between the menu and a battle. It takes one load at a
// time, refuses a battle without a team, and covers the switch with the screen fade.
//
// A request is marked pending as soon as it is accepted and stays so until the new scene has
// loaded; requests in between are ignored (a double tap never starts two loads).
//
// It also keeps the level of the next battle (SelectedLevel: the first level record after launch, a
// restart replays it) and turns the squad's arrival at the gates into that level's completion.

#include "Scripts/Game/Level_Generation/SceneType.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <vector>

namespace game
{

class LevelSettings;

class LevelManager
{
public:
    // Launch initializer: loads every level record, listens for EndOfLevelReachedEvent and selects the
    // first level. No saved key is read: after launch the first level is selected whatever was played.
    static void LoadLastOpenedLevel();

    // A battle (Game) is refused while no roster entry is selected (TeamChecker::IsTeamReady):
    // onPlayWithoutTeam is raised and the current scene stays. Once the fade covers the screen, every
    // entry into a battle, a restart included, resets the battle's earned currency before "Gameplay"
    // loads; a return to the menu keeps it.
    static void LoadScene(SceneType sceneType);

    static void SelectLevel(LevelSettings* selectedSettings);
    // The level of the next or current battle; none only before launch or with no level records.
    static LevelSettings* SelectedLevel();
    // Every level record in resource path order (the same objects as WorldMapManager's).
    static const std::vector<LevelSettings*>& levelSettings();

    // The squad reached the gates: completes the selected level unless it is already completed (a
    // replay repeats no unlocks), then sets the game state LevelComplete.
    static void HandleEndOfLevelReached();

    // Raised when a battle is requested while no unit is selected.
    static engine::Event<>& onPlayWithoutTeam();

    // Whether a load was accepted and its scene has not finished loading yet.
    static bool IsLoading();
};

} // namespace game
