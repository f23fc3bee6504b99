/*
 * Pays the session earnings out as whole coins the first time the label is enabled, and shows the
 * amount paid. Credit does the money and also works alone; OnEnable calls it once and keeps the
 * result for later showings.
 */
#include "Scripts/UI/Gameplay/RewardDisplayText.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game
{

float RewardDisplayText::Credit(float multiplier)
{
    const float amount = GameCurrencyManager::SessionCurrencyAmount() * multiplier;
    // Earnings of 20.75 times 1.5 give 31.125 and pay 31; a negative or non-finite product pays 0,
    // yet the earnings are still reset.
    const float credited = std::isfinite(amount) && amount > 0.0f ? std::floor(amount) : 0.0f;
    GameCurrencyManager::ResetSessionCurrencyAmount();
    if (credited > 0.0f)
    {
        GameCurrencyManager::AddCurrency(credited, CurrencyGain::Gift);
    }
    return credited;
}

void RewardDisplayText::Awake()
{
    if (!rewardText)
    {
        rewardText = GetGameObject().GetComponent<engine::Text>();
    }
}

void RewardDisplayText::OnEnable()
{
    // Shown again (the screen toggled), it shows what it paid and pays nothing more.
    if (!credited)
    {
        credited = true;
        creditedAmount = Credit(rewardMultiplier);
    }
    if (engine::Text* label = rewardText.Get())
    {
        label->text = GameCurrencyManager::GetDisplayString(creditedAmount);
    }
}

} // namespace game
