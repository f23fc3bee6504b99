/*
 * Finds the upgrade row showing the first unit's health record, points at its buy button and buys
 * through that row on the tap. CanStillBuy guards both the start and the tap, because the record
 * may change while the step waits. Completion after a purchase depends on the level having risen,
 * not on the tap itself.
 */
#include "Scripts/UI/Tutorial/UpgradeButtonTutorial.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradeSettingsPanel.h"
#include "Scripts/UI/Tutorial/OpenUpgradePanelTutorial.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

bool UpgradeButtonTutorial::CanStillBuy() const
{
    const UIUpgradeSettingsPanel* row = upgradeSettingsPanel.Get();
    const UpgradeSettings* record = row ? row->Settings() : nullptr;
    // Asked with the record's own cost, so a lack of coins does not end the step. No row or no
    // record counts as not buyable.
    return record && record->IsPurchasable(record->UpgradeCost());
}

void UpgradeButtonTutorial::OnTutorialStart()
{
    // Cleared first, so a row kept from an earlier start cannot pass the check below when no match
    // is found now.
    upgradeSettingsPanel = nullptr;
    const UIUnitButton* button = OpenUpgradePanelTutorial::FirstUnitButton(statsUpgradeButtonsHolder.Get());
    UpgradeSettings* health = button ? UIUnitSettings::UpgradeRecords(button->GetUnit())[0] : nullptr;
    if (const UIUnitSettings* panel = unitSettingsPanel.Get(); panel && health)
    {
        for (const auto& row : panel->PanelList())
        {
            // Rows are matched by record identity, not by position, so their order in the panel
            // does not matter.
            if (row && row->Settings() == health)
            {
                upgradeSettingsPanel = row;
                break;
            }
        }
    }
    if (!CanStillBuy())
    {
        OnTutorialComplete();
        return;
    }
    engine::Button* buy = upgradeSettingsPanel->upgradeButton.Get();
    // A row without a buy button becomes the target itself, so the hand still has a place to
    // stand.
    buttonTarget = buy ? &buy->GetGameObject() : &upgradeSettingsPanel->GetGameObject();
    TutorialController::OnTutorialStart();
}

void UpgradeButtonTutorial::HandleButtonPress()
{
    ChainTutorialController::HandleButtonPress();
    UIUpgradeSettingsPanel* row = upgradeSettingsPanel.Get();
    UpgradeSettings* record = row ? row->Settings() : nullptr;
    if (!record || !CanStillBuy())
    {
        OnTutorialComplete();
        return;
    }
    const int before = record->CurrentLevel();
    row->Upgrade();
    // Going from level 3 to 4 completes the step. If the level stays at 3, the step remains active
    // and the next tap tries again.
    if (record->CurrentLevel() > before)
    {
        OnTutorialComplete();
    }
}

} // namespace game
