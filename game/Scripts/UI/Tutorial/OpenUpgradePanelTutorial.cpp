/*
 * Waits in a routine for a usable unit button, funds one health level and starts on that button.
 * The tap looks the button up again instead of keeping the one found at the start.
 */
#include "Scripts/UI/Tutorial/OpenUpgradePanelTutorial.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "engine/core/GameObject.h"

namespace game
{

UIUnitButton* OpenUpgradePanelTutorial::FirstUnitButton(const engine::GameObject* holder)
{
    // Only the first child counts: if its unit is gone the answer is null, even when a second
    // child has one.
    if (!holder || holder->transform.ChildCount() == 0)
    {
        return nullptr;
    }
    UIUnitButton* button = holder->transform.GetChild(0)->GetGameObject().GetComponent<UIUnitButton>();
    return button && button->GetUnit() ? button : nullptr;
}

void OpenUpgradePanelTutorial::Init()
{
    waitForButton = StartRoutine(SetStatsPosition());
}

engine::Routine OpenUpgradePanelTutorial::SetStatsPosition()
{
    UIUnitButton* button = nullptr;
    while (!(button = FirstUnitButton(statsUpgradeButtonsHolder.Get())))
    {
        co_await engine::NextFrame{};
    }
    UpgradeSettings* health = UIUnitSettings::UpgradeRecords(button->GetUnit())[0];
    const float cost = health ? health->UpgradeCost() : 0.0f;
    // The record is asked about its own cost, so the player's balance plays no part: a cost of 50
    // gives 50, even to a player who holds 200.
    if (!health || !health->IsPurchasable(cost))
    {
        OnTutorialComplete();
        co_return;
    }
    gift = cost;
    GameCurrencyManager::AddCurrency(gift, CurrencyGain::Gift);
    buttonTarget = &button->GetGameObject();
    OnTutorialStart();
}

void OpenUpgradePanelTutorial::HandleButtonPress()
{
    if (UIUnitButton* button = FirstUnitButton(statsUpgradeButtonsHolder.Get()))
    {
        // Selected before completing, because completion can start the buy step at once, and that
        // step searches the panel's rows for this unit's health record.
        button->Select();
    }
    OnTutorialComplete();
}

} // namespace game
