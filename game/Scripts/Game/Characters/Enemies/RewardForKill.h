#pragma once
// RewardForKill: the bounty a zombie pays when it dies, added through the currency setter so the
// multiplier applies and the gain counts into the battle's earnings.

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace game
{

class RewardForKill : public engine::Behaviour
{
public:
    // Authored: the bounty in currency.
    float rewardAmount = 0.0f;

    // Pays the bounty.
    void HandleReward();

protected:
    // Finds the damage interface on the same object and listens to its onDie until destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    // The onDie of the damage interface on this object.
    engine::Subscription death;
};

} // namespace game
