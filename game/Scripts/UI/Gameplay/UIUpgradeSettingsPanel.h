#pragma once
// UIUpgradeSettingsPanel: one upgrade row of the stat panel: the upgrade's name, icon, "Level: N"
// (1-based), the cost of the next level and its buy button, and the quick-upgrade offer ("+N" with
// the cost of those N levels) that appears after three purchases of the row, each within 3 s of the
// last, and goes 3 s after it was last shown. While it shows it follows the coins, so a press buys
// what it reads.
//
// Money: spendable coins are whole (GameCurrencyManager::CurrencyAmount), so every level costs the
// whole-coin ceiling of its price (UpgradeSettings::CostAt). That one figure is shown, tested for
// affordability, summed by the offer and taken, so the offer buys exactly the levels it shows.
//
// A purchase is saved whole: the currency change and the level go into one save group. After every
// purchase the row and every unit button's upgrade mark are refreshed with the new level.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

#include <string>

namespace engine
{
class Button;
class Graphic;
class Image;
class Text;
} // namespace engine

namespace game
{

class UpgradeSettings;

class UIUpgradeSettingsPanel : public engine::Behaviour
{
public:
    // Purchases of one row each within this many seconds of game time make a streak.
    static constexpr float StreakWindow = 3.0f;
    static constexpr int StreakForOffer = 3;
    // Seconds the offer stays after it was last shown.
    static constexpr float OfferTime = 3.0f;

    // --- Authored (all optional) ------------------------------------------------------------------------
    engine::ObjectRef<engine::Text> nameText;
    engine::ObjectRef<engine::Text> levelText;
    engine::ObjectRef<engine::Image> iconImage;
    engine::ObjectRef<engine::Button> upgradeButton;
    engine::ObjectRef<engine::Text> costText;
    // Shown while the record can still rise, respectively at its top level.
    engine::ObjectRef<engine::GameObject> upgradesAvailable;
    engine::ObjectRef<engine::GameObject> maxedUpgrades;
    // The quick-upgrade offer: its button (shown or hidden), "+N" and the cost of the N levels.
    engine::ObjectRef<engine::Button> maxUpgradeButton;
    engine::ObjectRef<engine::Text> maxLevelsText;
    engine::ObjectRef<engine::Text> maxCostText;
    // What blinks when the row's numbers change (a short fade out and back).
    engine::ObjectRef<engine::Graphic> blinkTarget;

    void UpdateSettings(const std::string& upgradeName, UpgradeSettings* upgradeSettings,
                        const std::string& icon, float index);
    void UpdateStats();
    void UpdateButton(float amount, float deltaAmount);
    void ScaleAnimation(float delay);
    // The buy button: one level when it is affordable.
    void Upgrade();
    // The offer's button: as many levels as the coins pay for, saved once.
    void MaxUpgrade();
    void BuyUpgrade();
    void UpdateMaxButton();

    UpgradeSettings* Settings() const { return upgradeSettings; }
    int UpgradeStreak() const { return upgradeStreak; }
    // The levels the offer would buy now and what they cost together (whole coins).
    int AffordableLevels(float& totalCost) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ButtonTimer();
    void ShowOffer(bool show);
    // Shows the offer with what the coins buy now, or hides it when that is fewer than two levels.
    bool RefreshOffer();
    bool OfferShown() const;
    void BindButtons();
    bool CanBuy() const;

    UpgradeSettings* upgradeSettings = nullptr;
    int upgradeStreak = 0;
    // Game clock seconds of the last purchase; far back before the first.
    double lastUpgradeTime = -1e9;
    bool isSubscribedToOnCurrencyChange = false;
    // Inside a purchase the level still lags the coins, so the offer waits for the purchase's end.
    bool purchasing = false;
    engine::RoutineHandle disableMaxLevelButton;
    engine::TweenHandle blinkTween;
    engine::TweenHandle scaleTween;
    engine::Subscription currencyChange;
    engine::Subscription upgradeClick;
    engine::Subscription maxUpgradeClick;
};

} // namespace game
