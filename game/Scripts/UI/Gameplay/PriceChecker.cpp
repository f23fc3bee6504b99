/*
 * Evaluates a price curve level by level and keeps the formatted texts, slot and level sharing one
 * index; without a curve the earlier texts stay.
 */
#include "Scripts/UI/Gameplay/PriceChecker.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"

namespace game
{

void PriceChecker::CheckPrices()
{
    if (!progression)
    {
        return;
    }
    for (int level = 0; level < PriceCount; ++level)
    {
        prices[static_cast<std::size_t>(level)] =
            GameCurrencyManager::GetDisplayString(progression->Evaluate(level));
    }
}

} // namespace game
