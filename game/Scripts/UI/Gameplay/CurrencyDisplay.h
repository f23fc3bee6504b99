#pragma once
// CurrencyDisplay: the coin counter of the battle screen. It shows the spendable amount (the whole
// coins purchases can use, so 152.75 reads "152") through the currency's display text, and gives the
// label a small punch on every change, up or down.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

namespace engine
{
class Text;
}

namespace game
{

class CurrencyDisplay : public engine::Behaviour
{
public:
    // Authored: the counter's label; the label on this object when not set.
    engine::ObjectRef<engine::Text> coinsText;

    // The running punch, stopped by the next change.
    engine::TweenHandle scaleTween;

    // The currency-change notification's shape: (new amount, applied change).
    void UpdateText(float amount, float deltaAmount);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscription currencyChange;
};

} // namespace game
