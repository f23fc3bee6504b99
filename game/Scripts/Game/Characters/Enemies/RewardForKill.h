#pragma once
// RewardForKill: the bounty a zombie pays when it dies, added through the currency setter so the
// multiplier applies and the gain counts into the battle's earnings.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game
{

class IDamageable;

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
    // The damage interface lives on a component of this object; `owner` tells whether it still does.
    IDamageable* damageable = nullptr;
    engine::ObjectRef<engine::Object> owner;
};

} // namespace game
