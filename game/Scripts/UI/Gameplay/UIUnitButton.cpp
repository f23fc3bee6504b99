#include "Scripts/UI/Gameplay/UIUnitButton.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "engine/core/Camera.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
void Show(const engine::ObjectRef<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* live = object.Get())
    {
        live->SetActive(shown);
    }
}
} // namespace

void UIUnitButton::Init(Unit* value)
{
    unit = value;
    unitDamage.Reset();
    unitDeath.Reset();
    currencyChange.Reset();
    records = UIUnitSettings::UpgradeRecords(value);
    if (!value)
    {
        return;
    }
    unitDamage = value->onTakeDamage.Add<&UIUnitButton::UpdateHealthBar>(this);
    UpdateHealthBar();
    if (UnitSettings* entry = UnitManager::GetUnitData(value))
    {
        if (engine::Image* icon = unitIcon.Get())
        {
            icon->sprite = entry->UnitIcon();
        }
        if (engine::Image* icon = unitIconDead.Get())
        {
            icon->sprite = entry->UnitIconDead();
        }
    }
    if (Ability* button = ability.Get())
    {
        button->SetData(value);
    }
    HandleCurrencyUpdate(GameCurrencyManager::CurrencyAmount(), 0.0f);
    currencyChange =
        GameCurrencyManager::OnGameCurrencyChange().Add<&UIUnitButton::HandleCurrencyUpdate>(this);
    unitDeath = value->onDie().Add<&UIUnitButton::HandleUnitDied>(this);
    Show(activeState, true);
    Show(deadState, false);
}

void UIUnitButton::OnDestroy()
{
    unitDamage.Reset();
    unitDeath.Reset();
    currencyChange.Reset();
    healthBarDelayTween.Kill();
}

void UIUnitButton::Select()
{
    onSelect.Invoke(unit.Get(), &GetTransform(), true);
}

void UIUnitButton::UpdateDarkener(bool enable)
{
    Show(darkener, enable);
}

void UIUnitButton::UpdateHealthBar()
{
    const Unit* owner = unit.Get();
    if (!owner)
    {
        return;
    }
    const float maxHealth = owner->Stats().MaxHealth;
    // A killing blow is announced before health is set to 0, so the ratio can dip below 0.
    const float ratio = maxHealth > 0.0f ? std::clamp(owner->Health() / maxHealth, 0.0f, 1.0f) : 0.0f;
    if (engine::Image* bar = currentUnitHealthBar.Get())
    {
        bar->SetFillAmount(ratio);
    }
    healthBarDelayTween.Kill();
    if (engine::Image* trailing = currentUnitHealthBarDelay.Get())
    {
        // While it moves the trailing fill lives here and the image is given it each frame: a tween of a
        // plain value costs no allocation per hit, a tween with a callback would.
        if (!trailingMoves)
        {
            trailingFill = trailing->FillAmount();
        }
        trailingMoves = true;
        healthBarDelayTween =
            engine::Tween::Fade(this, trailingFill, ratio, HealthBarDelayTime).SetDelay(HealthBarDelay);
    }
}

void UIUnitButton::LateUpdate()
{
    // After the tweens' stage, before the interface is laid out and drawn.
    if (!trailingMoves)
    {
        return;
    }
    if (engine::Image* trailing = currentUnitHealthBarDelay.Get())
    {
        trailing->SetFillAmount(trailingFill);
    }
    trailingMoves = healthBarDelayTween.IsActive();
}

bool UIUnitButton::UpgradeAvailable() const
{
    Unit* owner = unit.Get();
    if (!owner || owner->IsDead())
    {
        return false;
    }
    // The lock is not consulted: a locked record still tempts with the mark.
    const float coins = GameCurrencyManager::CurrencyAmount();
    for (const UpgradeSettings* record : records)
    {
        if (record && !record->IsMaxed() && record->UpgradeCost() <= coins)
        {
            return true;
        }
    }
    return false;
}

void UIUnitButton::HandleCurrencyUpdate(float, float)
{
    Show(upgradeAvailableMark, UpgradeAvailable());
}

void UIUnitButton::HandleUnitDied()
{
    // Health is 0 by now; the bar reads it even when the last hit's notice came before.
    UpdateHealthBar();
    HandleCurrencyUpdate(0.0f, 0.0f);
    Show(activeState, false);
    Show(deadState, true);
}

void UIUnitButton::OnPointerDown(const engine::PointerEventData& event)
{
    clickPos = event.position;
}

void UIUnitButton::OnPointerUp(const engine::PointerEventData& event)
{
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const float diagonal = std::sqrt(width * width + height * height);
    const float distance = (event.position - clickPos).Magnitude();
    if (diagonal > 0.0f && distance / diagonal <= TapTolerance)
    {
        Select();
    }
}

} // namespace game
