/*
 * Turns battle events and button clicks into panel switches and scene loads. OnEnable ties each
 * source to a handler through a Subscription field, and OnDisable drops those fields again, so
 * handlers run only while the screen is enabled. Both end-screen handlers share the ended flag.
 * HandleUnitUnlocked merely records a flag that ContinueAfterWin reads later, so the unlock may
 * arrive before or after the win screen is shown.
 */
#include "Scripts/UI/Gameplay/UIGameplay.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Gameplay/UICharacterUnlocked.h"
#include "engine/core/GameObject.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game
{

namespace
{
// An unset or vanished reference is skipped, so a scene may leave out panels without a check at
// every call.
void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* target = object.Get())
    {
        target->SetActive(active);
    }
}

// The handler is a template argument, so each call names its method at compile time. An unset
// button gives an empty Subscription, which OnDisable can reset like the others.
template <auto Method>
engine::Subscription OnClick(const engine::ObjectRef<engine::Button>& button, UIGameplay* screen)
{
    engine::Button* target = button.Get();
    return target ? target->onClick.Add<Method>(screen) : engine::Subscription();
}

// The level's first reward unit, the one the win screen announces; none for a level without one.
UnitSettings* FirstUnitToUnlock()
{
    const LevelSettings* level = LevelManager::SelectedLevel();
    if (!level)
    {
        return nullptr;
    }
    // Only the vector is local; its elements are pointers to the settings, so the returned one
    // does not depend on this copy.
    const std::vector<UnitSettings*> units = level->UnitsToUnlock();
    return units.empty() ? nullptr : units.front();
}
} // namespace

void UIGameplay::OnEnable()
{
    allUnitsDead = UnitManager::onAllUnitsDead().Add<&UIGameplay::ShowLoseScreen>(this);
    endOfLevelReached = PubSubManager::RegisterListener<EndOfLevelReachedEvent>(
        Action::Bind<&UIGameplay::ShowWinScreen>(this));
    // A level without a reward unit leaves unitUnlocked empty, so showUnlockedScreen is not set
    // from here and continue leads to the menu.
    if (UnitSettings* unit = FirstUnitToUnlock())
    {
        unitUnlocked = unit->onUnlocked.Add<&UIGameplay::HandleUnitUnlocked>(this);
    }
    continueClick = OnClick<&UIGameplay::ContinueAfterWin>(continueButton, this);
    restartClick = OnClick<&UIGameplay::Restart>(restartButton, this);
    menuClick = OnClick<&UIGameplay::OpenMenu>(menuButton, this);
    previewContinueClick = OnClick<&UIGameplay::OpenMenu>(previewContinueButton, this);
}

void UIGameplay::OnDisable()
{
    allUnitsDead.Reset();
    endOfLevelReached.Reset();
    unitUnlocked.Reset();
    continueClick.Reset();
    restartClick.Reset();
    menuClick.Reset();
    previewContinueClick.Reset();
}

void UIGameplay::Update()
{
    // While the debug console is open the back key is the console's, not the battle's.
    if (engine::Input::BackKeyDown() && !engine::DebugConsole::IsOpen())
    {
        OpenMenu();
    }
}

void UIGameplay::ShowLoseScreen()
{
    // A battle ends once: its last unit dying after the squad reached the end does not undo the win.
    if (ended)
    {
        return;
    }
    ended = true;
    SetActive(loseScreen, true);
    SetActive(upgradeScreen, false);
    SetActive(HUD, false);
}

void UIGameplay::ShowWinScreen()
{
    if (ended)
    {
        return;
    }
    ended = true;
    SetActive(winScreen, true);
    SetActive(upgradeScreen, false);
    SetActive(levelProgressBar, false);
}

void UIGameplay::HandleUnitUnlocked()
{
    showUnlockedScreen = true;
}

void UIGameplay::ContinueAfterWin()
{
    UICharacterUnlocked* preview = uiCharacterUnlocked.Get();
    // The preview needs a reward unit, its unlock during this battle and a live preview component.
    // If one is missing, continue goes straight to the menu, so the player is not left on a hidden
    // win screen.
    if (!FirstUnitToUnlock() || !showUnlockedScreen || !preview)
    {
        Leave(SceneType::Menu);
        return;
    }
    // Hiding the win screen pays its coins still in the air.
    SetActive(winScreen, false);
    SetActive(previewUnlockedScreen, true);
    preview->ShowUnitPreview();
}

void UIGameplay::Restart()
{
    Leave(SceneType::Game);
}

void UIGameplay::OpenMenu()
{
    Leave(SceneType::Menu);
}

// The one place here that loads a scene; a new exit should go through it too, or it would skip the
// coin payment.
void UIGameplay::Leave(SceneType scene)
{
    Reward::PayAllInFlight();
    LevelManager::LoadScene(scene);
}

} // namespace game
