#pragma once
// RewardDisplayText: a plain reward label (the lose screen's). Shown, it credits at once the whole
// coins of what this battle has earned, times rewardMultiplier, and shows exactly that. It never
// leaves the payment to a later screen: a later screen pays only completed levels, and the next
// battle starts its earnings from zero, so a deferred amount could be lost. The earnings it pays are
// taken (reset), so nothing pays them a second time.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class Text;
}

namespace game
{

class RewardDisplayText : public engine::Behaviour
{
public:
    // Authored: the label; the label on this object when not set.
    engine::ObjectRef<engine::Text> rewardText;
    float rewardMultiplier = 1.0f;

    // The whole amount credited and shown; 0 before the label first showed.
    float CreditedAmount() const { return creditedAmount; }
    // The crediting without the screen: the battle's earnings times `multiplier` as whole coins,
    // reset and paid at once as a gift; returns what it paid.
    static float Credit(float multiplier);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float creditedAmount = 0.0f;
    bool credited = false;
};

} // namespace game
