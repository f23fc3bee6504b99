/*
 * Keeps a label in step with the currency balance while the component is enabled. Awake finds the
 * label and fills it, OnEnable subscribes to balance changes, and each change passes through
 * UpdateText, which rewrites the text and restarts the punch.
 */
#include "Scripts/UI/Gameplay/CurrencyDisplay.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game
{

namespace
{
constexpr engine::Vector3 Punch{0.05f, 0.05f, 0.05f};
constexpr float PunchTime = 0.5f;
constexpr int PunchVibrato = 10;
constexpr float PunchElasticity = 1.0f;
} // namespace

void CurrencyDisplay::Awake()
{
    if (!coinsText)
    {
        coinsText = GetGameObject().GetComponent<engine::Text>();
    }
    if (engine::Text* label = coinsText.Get())
    {
        label->text = GameCurrencyManager::GetDisplayString(GameCurrencyManager::CurrencyAmount());
    }
}

void CurrencyDisplay::OnEnable()
{
    currencyChange = GameCurrencyManager::OnGameCurrencyChange().Add<&CurrencyDisplay::UpdateText>(this);
    // Catches up with changes missed while disabled; the zero is ignored, as UpdateText uses only
    // the new amount.
    UpdateText(GameCurrencyManager::CurrencyAmount(), 0.0f);
}

void CurrencyDisplay::OnDisable()
{
    currencyChange.Reset();
    scaleTween.Kill();
}

void CurrencyDisplay::UpdateText(float amount, float /*deltaAmount*/)
{
    engine::Text* label = coinsText.Get();
    if (!label)
    {
        return;
    }
    // The notification carries the amount with its fraction; the counter shows what can be spent.
    label->text = GameCurrencyManager::GetDisplayString(std::trunc(amount));
    // A punch killed midway leaves the label at an odd scale, so it goes back to one first;
    // otherwise quick changes would build on each other.
    scaleTween.Kill();
    engine::Transform& transform = label->GetTransform();
    transform.localScale = engine::Vector3::One();
    scaleTween = engine::Tween::PunchScale(transform, Punch, PunchTime, PunchVibrato, PunchElasticity);
}

} // namespace game
