#pragma once
// RewardForKill: the bounty a zombie pays when it dies, added through the currency setter so the
// multiplier applies and the gain counts into the battle's earnings.

#include "engine/core/Component.h"

namespace game
{

class RewardForKill : public engine::Behaviour
{
public:
    // Authored: the bounty in currency.
    float rewardAmount = 0.0f;

    // Pays the bounty.
    void HandleReward();

    // Subscribed to the zombie's onDie in Awake (removed in OnDestroy) once characters exist.
};

} // namespace game
