/*
 * Drives one upgrade row. UpdateSettings hands it a borrowed record, and from then on each
 * currency change re-tests the buttons through UpdateButton. A press on either button buys inside
 * a save group, then counts the streak, rewrites the numbers and saves the level, in that order.
 * The streak decides whether the quick offer appears, AffordableLevels sizes it, and ButtonTimer
 * hides it again. The purchasing flag links these paths: while it is set, currency changes leave
 * the offer alone.
 */
#include "Scripts/UI/Gameplay/UIUpgradeSettingsPanel.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Upgrades/UpgradePurchase.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game
{

namespace
{
// A record without a level limit still ends the offer's count somewhere.
constexpr int MostLevelsAtOnce = 1000;

void Show(const engine::ObjectRef<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* live = object.Get())
    {
        live->SetActive(shown);
    }
}

void SetText(const engine::ObjectRef<engine::Text>& label, std::string text)
{
    if (engine::Text* live = label.Get())
    {
        live->text = std::move(text);
    }
}
} // namespace

void UIUpgradeSettingsPanel::Awake()
{
    BindButtons();
}

void UIUpgradeSettingsPanel::OnEnable()
{
    BindButtons();
    currencyChange =
        GameCurrencyManager::OnGameCurrencyChange().Add<&UIUpgradeSettingsPanel::UpdateButton>(this);
    // Coins may have changed while the row was disabled and unsubscribed, so the buttons are
    // brought up to date at once.
    UpdateButton(GameCurrencyManager::CurrencyAmount(), 0.0f);
}

void UIUpgradeSettingsPanel::OnDisable()
{
    currencyChange.Reset();
    // Its timer stops with the row, so the offer goes with it rather than staying for good.
    ShowOffer(false);
}

void UIUpgradeSettingsPanel::OnDestroy()
{
    upgradeClick.Reset();
    maxUpgradeClick.Reset();
    blinkTween.Kill();
    scaleTween.Kill();
}

// Awake and OnEnable both call this, so it drops the old subscriptions first and each button ends
// up with one handler from this row.
void UIUpgradeSettingsPanel::BindButtons()
{
    upgradeClick.Reset();
    maxUpgradeClick.Reset();
    if (engine::Button* button = upgradeButton.Get())
    {
        upgradeClick = button->onClick.Add<&UIUpgradeSettingsPanel::Upgrade>(this);
    }
    if (engine::Button* button = maxUpgradeButton.Get())
    {
        maxUpgradeClick = button->onClick.Add<&UIUpgradeSettingsPanel::MaxUpgrade>(this);
    }
}

// A null record still sets the name and icon, but UpdateStats and UpdateButton return early, so
// level, cost and button states keep their last values. The index staggers the rows' punch: index
// 4 waits 4 * 0.05 = 0.2 s.
void UIUpgradeSettingsPanel::UpdateSettings(const std::string& upgradeName, UpgradeSettings* settings,
                                            const std::string& icon, float index)
{
    upgradeSettings = settings;
    SetText(nameText, upgradeName);
    if (engine::Image* image = iconImage.Get())
    {
        image->sprite = icon;
    }
    isSubscribedToOnCurrencyChange = settings != nullptr;
    UpdateStats();
    UpdateButton(GameCurrencyManager::CurrencyAmount(), 0.0f);
    ScaleAnimation(index * 0.05f);
}

void UIUpgradeSettingsPanel::UpdateStats()
{
    if (!upgradeSettings)
    {
        return;
    }
    // Levels are stored from 0 and shown from 1, so stored level 0 reads "Level: 1".
    SetText(levelText, fmt::format("Level: {}", upgradeSettings->CurrentLevel() + 1));
    SetText(costText, GameCurrencyManager::GetDisplayString(upgradeSettings->UpgradeCost()));
    blinkTween.Kill();
    if (engine::Graphic* graphic = blinkTarget.Get())
    {
        // The callback holds a reference that it checks on every step, in case the graphic goes
        // before the tween does.
        engine::ObjectRef<engine::Graphic> target = graphic;
        // A blink killed midway leaves the alpha partly faded, so it is put back before the next
        // one.
        graphic->color.a = 1.0f;
        blinkTween = engine::Tween::Value(&graphic->GetGameObject(), 0.3f, 1.0f, 0.3f,
                                          [target](float alpha)
                                          {
                                              if (engine::Graphic* live = target.Get())
                                              {
                                                  live->color.a = alpha;
                                              }
                                          });
    }
}

bool UIUpgradeSettingsPanel::CanBuy() const
{
    return UpgradePurchase::CanBuy(upgradeSettings);
}

// Both arguments are ignored: the answer comes from CanBuy, which is why direct callers can pass 0
// as the change.
void UIUpgradeSettingsPanel::UpdateButton(float, float)
{
    if (!isSubscribedToOnCurrencyChange || !upgradeSettings)
    {
        return;
    }
    const bool buyable = CanBuy();
    if (engine::Button* button = upgradeButton.Get())
    {
        button->interactable = buyable;
    }
    if (engine::Button* button = maxUpgradeButton.Get())
    {
        button->interactable = buyable;
    }
    const bool maxed = upgradeSettings->IsMaxed();
    Show(upgradesAvailable, !maxed);
    Show(maxedUpgrades, maxed);
    // Coins that come or go while the offer shows change what a press buys, so it reads anew.
    if (!purchasing && OfferShown())
    {
        RefreshOffer();
    }
}

void UIUpgradeSettingsPanel::ScaleAnimation(float delay)
{
    engine::Transform& transform = GetTransform();
    // A punch cut short would leave the row off its normal size and the next one would start from
    // there, so the scale returns to one first.
    engine::Tween::Kill(transform);
    transform.localScale = engine::Vector3::One();
    scaleTween = engine::Tween::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.2f, 3, 0.5f).SetDelay(delay);
}

void UIUpgradeSettingsPanel::Upgrade()
{
    if (!CanBuy())
    {
        return;
    }
    {
        // The group spans the payment, the level and SaveProgress, and ends with this block,
        // before the marks are updated.
        SaveManager::Group purchase;
        purchasing = true;
        BuyUpgrade();
        purchasing = false;
        UpdateMaxButton();
        UpdateStats();
        UpdateButton(GameCurrencyManager::CurrencyAmount(), 0.0f);
        upgradeSettings->SaveProgress();
    }
    UIUpgradePanel::UpdateUpgradeMarks();
}

void UIUpgradeSettingsPanel::MaxUpgrade()
{
    if (!CanBuy())
    {
        return;
    }
    float totalCost = 0.0f;
    // The count is fixed before the first payment, because each level bought shrinks the coins
    // that AffordableLevels reads. However many levels follow, the single UpdateMaxButton call
    // below counts them as one purchase in the streak.
    const int levels = AffordableLevels(totalCost);
    {
        SaveManager::Group purchase;
        purchasing = true;
        for (int level = 0; level < levels && CanBuy(); ++level)
        {
            BuyUpgrade();
        }
        purchasing = false;
        UpdateMaxButton();
        UpdateStats();
        UpdateButton(GameCurrencyManager::CurrencyAmount(), 0.0f);
        upgradeSettings->SaveProgress();
    }
    UIUpgradePanel::UpdateUpgradeMarks();
}

void UIUpgradeSettingsPanel::BuyUpgrade()
{
    UpgradePurchase::BuyLevel(*upgradeSettings);
}

// Walks up from the current level, adding prices while the sum fits. With 100 coins and prices of
// 30, 40 and 50 the sums are 30, 70 and 120, so it returns 2 with totalCost 70. A null or locked
// record gives 0 levels at cost 0.
int UIUpgradeSettingsPanel::AffordableLevels(float& totalCost) const
{
    totalCost = 0.0f;
    if (!upgradeSettings || upgradeSettings->IsLocked())
    {
        return 0;
    }
    const float coins = GameCurrencyManager::CurrencyAmount();
    const int maxLevel = upgradeSettings->MaxLevel();
    int levels = 0;
    for (int level = upgradeSettings->CurrentLevel(); levels < MostLevelsAtOnce; ++level)
    {
        // MaxLevel counts level 0 too, so 5 makes level 4 the top: from level 3 one step passes (4
        // > 4 is false), from level 4 none does (5 > 4). A MaxLevel of 0 means no limit.
        if (maxLevel != 0 && level + 1 > maxLevel - 1)
        {
            break;
        }
        const float cost = upgradeSettings->CostAt(level);
        if (cost == UpgradeSettings::UnavailablePrice || totalCost + cost > coins)
        {
            break;
        }
        totalCost += cost;
        ++levels;
    }
    return levels;
}

// Purchases at 0, 2 and 4 s are 2 s apart, so the third brings the streak to 3 and the offer may
// show. One at 7.5 s comes 3.5 s later: the streak restarts at 1 and the offer is hidden. A record
// with MaxLevel 0 gets no offer here.
void UIUpgradeSettingsPanel::UpdateMaxButton()
{
    const double now = engine::Time::GameClock();
    if (now - lastUpgradeTime > StreakWindow)
    {
        upgradeStreak = 0;
    }
    ++upgradeStreak;
    lastUpgradeTime = now;

    if (upgradeStreak < StreakForOffer || !upgradeSettings || upgradeSettings->IsMaxed() ||
        !GetGameObject().ActiveInHierarchy() || upgradeSettings->MaxLevel() == 0)
    {
        ShowOffer(false);
        return;
    }
    if (!RefreshOffer())
    {
        return;
    }
    // The old countdown must stop first: an offer shown at 0 s and again at 2 s would otherwise
    // vanish at 3 s instead of 5 s.
    StopRoutine(disableMaxLevelButton);
    disableMaxLevelButton = StartRoutine(ButtonTimer());
}

// A currency change also comes through here, rewriting the texts without restarting the countdown.
// Once the offer is hidden, more coins alone don't bring it back; that takes another purchase.
bool UIUpgradeSettingsPanel::RefreshOffer()
{
    float totalCost = 0.0f;
    const int levels = AffordableLevels(totalCost);
    if (levels < 2)
    {
        ShowOffer(false);
        return false;
    }
    ShowOffer(true);
    SetText(maxLevelsText, fmt::format("+{}", levels));
    SetText(maxCostText, GameCurrencyManager::GetDisplayString(totalCost));
    return true;
}

bool UIUpgradeSettingsPanel::OfferShown() const
{
    const engine::Button* button = maxUpgradeButton.Get();
    return button && button->GetGameObject().ActiveSelf();
}

void UIUpgradeSettingsPanel::ShowOffer(bool show)
{
    if (engine::Button* button = maxUpgradeButton.Get())
    {
        button->GetGameObject().SetActive(show);
    }
}

engine::Routine UIUpgradeSettingsPanel::ButtonTimer()
{
    co_await engine::WaitForSeconds{OfferTime};
    ShowOffer(false);
}

} // namespace game
