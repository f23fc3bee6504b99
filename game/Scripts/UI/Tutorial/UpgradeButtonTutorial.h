#pragma once
// UpgradeButtonTutorial: after the drawer opened, points at the buy button of the first unit's health
// row; the tap buys one level there and the step completes once the level is bought. A record that
// cannot be bought any more (maxed, locked) completes the step without a purchase; one that is only
// unaffordable keeps the step waiting for the coins.

#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"

namespace game
{

class UIUnitSettings;
class UIUpgradeSettingsPanel;

class UpgradeButtonTutorial : public ChainTutorialController
{
public:
    // Authored: the parent of the drawer's unit buttons and the stat panel with the upgrade rows.
    engine::ObjectRef<engine::GameObject> statsUpgradeButtonsHolder;
    engine::ObjectRef<UIUnitSettings> unitSettingsPanel;
    // Found at start: the first unit's health row.
    engine::ObjectRef<UIUpgradeSettingsPanel> upgradeSettingsPanel;

    void OnTutorialStart() override;
    void HandleButtonPress() override;

private:
    bool CanStillBuy() const;
};

} // namespace game
