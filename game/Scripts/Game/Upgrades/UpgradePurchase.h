#pragma once
// UpgradePurchase: buying a level of an upgrade record with the player's coins, the game logic
// behind the drawer's buy buttons (UIUpgradeSettingsPanel) and nothing of their screen, so the
// simulator's player buys exactly as a tap does.
//
// A level costs the record's whole-coin cost (UpgradeSettings::UpgradeCost), taken through the
// currency setter; the level rises without its own save, and the caller saves it once at the end of
// the purchase, inside the same save group as the coins.

namespace game
{

class UpgradeSettings;

class UpgradePurchase
{
public:
    // The coins held (whole) pay the next level of `upgrade`, which is neither maxed nor locked.
    static bool CanBuy(const UpgradeSettings* upgrade);
    // Pays the next level and raises it, unsaved; the caller checked CanBuy.
    static void BuyLevel(UpgradeSettings& upgrade);
    // One whole purchase of a level, as one tap on a row's buy button: false when it cannot be paid.
    static bool Buy(UpgradeSettings& upgrade);
};

} // namespace game
