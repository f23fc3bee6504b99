#pragma once
// UIGameplay: the battle screen's switch between the running battle and its end screens.
//
//   running  HUD, drawer and progress bar
//   lost     the lose screen; HUD and drawer hidden (the last unit died)
//   won      the win screen with the HUD; drawer and progress bar hidden (the squad reached the end)
//   preview  from won only, when this battle unlocked the level's first reward unit
//
// A battle ends once: the first of the two ends shows its screen and the other is ignored after it.
// Every way out is a scene load: continue (to the preview or the menu), restart (the same level
// again), the menu buttons and the back key, at any moment and without confirmation. Reward coins
// still in the air are paid before each load (the load stops every tween). Repeated presses are
// harmless: the scene flow takes one load at a time.
//
// The button fields are optional: when set, their engine::Button clicks call the operations below.

#include "Scripts/Game/Level_Generation/SceneType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace game
{

class UICharacterUnlocked;

class UIGameplay : public engine::Behaviour
{
public:
    // Authored panels.
    engine::ObjectRef<engine::GameObject> winScreen;
    engine::ObjectRef<engine::GameObject> loseScreen;
    // The upgrade drawer.
    engine::ObjectRef<engine::GameObject> upgradeScreen;
    engine::ObjectRef<engine::GameObject> previewUnlockedScreen;
    engine::ObjectRef<engine::GameObject> levelProgressBar;
    // The panel of in-battle controls.
    engine::ObjectRef<engine::GameObject> HUD;
    engine::ObjectRef<UICharacterUnlocked> uiCharacterUnlocked;

    // Authored buttons (optional).
    engine::ObjectRef<engine::Button> continueButton;
    engine::ObjectRef<engine::Button> restartButton;
    engine::ObjectRef<engine::Button> menuButton;
    engine::ObjectRef<engine::Button> previewContinueButton;

    // Set when the level's first reward unit went from locked to unlocked during this battle.
    bool showUnlockedScreen = false;

    void OpenMenu();
    void Restart();
    void ContinueAfterWin();
    void ShowWinScreen();
    void ShowLoseScreen();
    void HandleUnitUnlocked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Leave(SceneType scene);

    // Set by the first end screen shown.
    bool ended = false;

    engine::Subscription allUnitsDead;
    engine::Subscription endOfLevelReached;
    engine::Subscription unitUnlocked;
    engine::Subscription continueClick;
    engine::Subscription restartClick;
    engine::Subscription menuClick;
    engine::Subscription previewContinueClick;
};

} // namespace game
