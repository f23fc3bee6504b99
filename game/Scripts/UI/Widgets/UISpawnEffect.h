#pragma once
// UISpawnEffect: a short-lived interface effect (a coin's sparkle) that scales along a curve over its
// life and then removes itself. The frame whose timer passes lifeTime still draws it, at the curve's
// end value; the object goes at the end of that frame.

#include "engine/assets/Curve.h"
#include "engine/core/Component.h"

namespace game
{

class UISpawnEffect : public engine::Behaviour
{
public:
    // Authored: seconds of game time the effect lives. [Limit: > 0]
    float lifeTime = 1.0f;
    // Authored: uniform scale over the life fraction 0..1.
    engine::Curve sizePerLifetime = engine::Curve::Constant(1.0f);

    // Seconds lived so far, at most lifeTime.
    float timer = 0.0f;

protected:
    void Update() override;
};

} // namespace game
