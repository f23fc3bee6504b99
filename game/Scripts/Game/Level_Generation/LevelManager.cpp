/*
 * Runs the scene switch as a chain of callbacks: LoadScene checks the request and starts the fade,
 * the fade's callback starts the asynchronous load, and WaitForLoad polls it until the screen can
 * be uncovered. A second path starts at EndOfLevelReachedEvent, which completes the selected
 * level, records the reward and changes the game state; that change in turn triggers a backup of
 * the save. Both share LevelManagerState, and LoadLastOpenedLevel must run first to fill the level
 * list and register the listeners.
 */
#include "Scripts/Game/Level_Generation/LevelManager.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Generated/SceneIds.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/FadeManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>

namespace game
{

namespace
{
struct LevelManagerState
{
    engine::Event<> onPlayWithoutTeam;
    engine::SceneLoad currentLoading;
    // Covers the stretch that currentLoading cannot: while the screen is still fading in, no load
    // exists yet.
    bool loadPending = false;
    std::vector<LevelSettings*> levelSettings;
    LevelSettings* selectedLevel = nullptr;
    engine::Subscription endOfLevelReached;
    engine::Subscription gameStateChange;
};

LevelManagerState& State()
{
    return engine::WorldState<LevelManagerState>::Get();
}

// Checks once per frame whether the load is done, then uncovers the screen.
void WaitForLoad()
{
    LevelManagerState& state = State();
    if (!state.currentLoading.IsDone())
    {
        engine::World::DelayedCall(0.0f, &WaitForLoad);
        return;
    }
    // Cleared before the fade out starts, so a new request is accepted while the screen is still
    // being uncovered.
    state.loadPending = false;
    FadeManager::FadeOut(nullptr);
}

void SecureFinishedBattle(GameState gameState)
{
    if (gameState == GameState::LevelComplete || gameState == GameState::LevelFailed)
    {
        SaveManager::BackUp();
    }
}
} // namespace

void LevelManager::LoadLastOpenedLevel()
{
    LevelManagerState& state = State();
    state.levelSettings = engine::Assets::LoadAll<LevelSettings>("Level Settings");
    // Once per world, even if launched again.
    state.endOfLevelReached.Reset();
    state.endOfLevelReached = PubSubManager::RegisterListener<EndOfLevelReachedEvent>(
        Action::Bind<&LevelManager::HandleEndOfLevelReached>());
    // A finished battle, won or lost, is a moment to secure: the journal goes into the file and the
    // backup copy is brought up to date.
    state.gameStateChange.Reset();
    state.gameStateChange =
        GameStateManager::OnGameStateChange().Add(engine::Action<GameState>::Bind<&SecureFinishedBattle>());
    // The list can be empty, and then the selection is null, which HandleEndOfLevelReached checks
    // for.
    state.selectedLevel = state.levelSettings.empty() ? nullptr : state.levelSettings.front();
    if (!state.selectedLevel)
    {
        engine::Log::Error("levels",
                           "there are no level records under \"Level Settings\"; no level can be played");
    }
}

void LevelManager::SelectLevel(LevelSettings* selectedSettings)
{
    State().selectedLevel = selectedSettings;
}

LevelSettings* LevelManager::SelectedLevel()
{
    return State().selectedLevel;
}

const std::vector<LevelSettings*>& LevelManager::levelSettings()
{
    return State().levelSettings;
}

void LevelManager::HandleEndOfLevelReached()
{
    LevelSettings* level = State().selectedLevel;
    {
        // The completion, what it unlocks and the reward it owes reach the save in one commit: a
        // crash keeps the win whole or not at all.
        SaveManager::Group win;
        if (!level)
        {
            engine::Log::Error("levels",
                               "the end of a level was reached with no level selected; nothing is completed");
        }
        else if (level->GetLevelState() == LevelState::Locked ||
                 level->GetLevelState() == LevelState::Unlocked)
        {
            level->CompleteLevel();
        }
        // Outside the branches above, so a replayed level, or an arrival with no level selected,
        // still owes the reward.
        GameCurrencyManager::OweSessionReward();
    }
    // Set after the group's scope has closed: LevelComplete makes SecureFinishedBattle call
    // BackUp, and the win has to be committed by then to be part of that backup.
    GameStateManager::SetCurrentState(GameState::LevelComplete);
}

void LevelManager::LoadScene(SceneType sceneType)
{
    LevelManagerState& state = State();
    if (state.loadPending || (state.currentLoading.IsValid() && !state.currentLoading.IsDone()))
    {
        engine::Log::Info("levels", "a scene is already loading; the request is ignored");
        return;
    }
    // Placed after the check for a running load, so an ignored request leaves the tweens of the
    // current switch alone. A battle refused for lack of a team has already stopped them.
    engine::Tween::KillAll();
    if (sceneType == SceneType::Game && !TeamChecker::IsTeamReady())
    {
        engine::Log::Info("levels", "no unit is selected; the battle does not start");
        state.onPlayWithoutTeam.Invoke();
        return;
    }
    // Any other scene type leaves before loadPending is set; otherwise nothing would clear the
    // flag and later requests would be ignored.
    if (sceneType != SceneType::Menu && sceneType != SceneType::Game)
    {
        return;
    }
    // Set before the fade, because the load starts only in the callback; without it a second tap
    // during the fade would start another load.
    state.loadPending = true;
    // An owned copy, captured by value, since the callback can run after LoadScene has returned.
    std::string sceneName(sceneType == SceneType::Game ? SceneIds::Gameplay : SceneIds::Main_Menu);
    FadeManager::FadeIn(
        [sceneType, sceneName]
        {
            LevelManagerState& current = State();
            if (sceneType == SceneType::Game)
            {
                GameCurrencyManager::DiscardSessionCurrencyAmount();
            }
            current.currentLoading = engine::SceneManager::LoadSceneAsync(sceneName);
            // No load began, so WaitForLoad will not run; the flag and the fade are undone here,
            // or the screen would stay covered and each later request be refused.
            if (!current.currentLoading.IsValid())
            {
                current.loadPending = false;
                FadeManager::FadeOut(nullptr);
                return;
            }
            engine::World::DelayedCall(0.0f, &WaitForLoad);
        });
}

engine::Event<>& LevelManager::onPlayWithoutTeam()
{
    return State().onPlayWithoutTeam;
}

bool LevelManager::IsLoading()
{
    // True from the accepted request through the fade and the load, and false again as the fade
    // out begins.
    return State().loadPending;
}

} // namespace game
