/*
 * Adds the component's amount to the current total and writes the sum back through the manager's
 * setter.
 */
#include "Corvel/Systems/CurrencySystem/RewardForKill.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"

namespace game
{

void RewardForKill::HandleReward()
{
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + rewardAmount);
}

} // namespace game
