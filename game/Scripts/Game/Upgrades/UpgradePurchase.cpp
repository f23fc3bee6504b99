/*
 * Checks, pays for and saves one upgrade level at a time.
 */
#include "Scripts/Game/Upgrades/UpgradePurchase.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"

namespace game
{

bool UpgradePurchase::CanBuy(const UpgradeSettings* upgrade)
{
    return upgrade && upgrade->IsAffordable(GameCurrencyManager::CurrencyAmount());
}

void UpgradePurchase::BuyLevel(UpgradeSettings& upgrade)
{
    // Paid before the level rises, so UpgradeCost is asked at the level the player saw, not at the
    // raised one.
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() - upgrade.UpgradeCost());
    upgrade.IncrementUpgrade(false);
}

bool UpgradePurchase::Buy(UpgradeSettings& upgrade)
{
    if (!CanBuy(&upgrade))
    {
        return false;
    }
    // Stays open until the function returns, so it spans both the coin change and SaveProgress; a
    // refused purchase never opens it.
    SaveManager::Group purchase;
    BuyLevel(upgrade);
    upgrade.SaveProgress();
    return true;
}

} // namespace game
