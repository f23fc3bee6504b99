#include "Scripts/Game/Characters/Enemies/RewardForKill.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/GameObject.h"

namespace game
{

void RewardForKill::Awake()
{
    // A zombie is an IDamageable twice over (as a character and as an enemy), which a plain lookup
    // cannot resolve: its enemy side names the one interface both views share.
    IDamageable* damageable = nullptr;
    for (const auto& component : GetGameObject().Components())
    {
        if (auto* enemy = dynamic_cast<IEnemy*>(component.get()))
        {
            damageable = enemy;
        }
        else if (auto* plain = dynamic_cast<IDamageable*>(component.get()))
        {
            damageable = plain;
        }
        if (damageable)
        {
            break;
        }
    }
    if (damageable)
    {
        death = damageable->onDie().Add<&RewardForKill::HandleReward>(this);
    }
}

void RewardForKill::OnDestroy()
{
    death.Reset();
}

void RewardForKill::HandleReward()
{
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() + rewardAmount);
}

} // namespace game
