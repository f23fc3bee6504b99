#pragma once
// DestroyAfterTime: destroys its object lifeTime seconds of game time after each activation.

#include "engine/core/Component.h"

namespace game
{

class DestroyAfterTime : public engine::Behaviour
{
public:
    // Authored: seconds of game time.
    float lifeTime = 1.0f;

protected:
    void OnEnable() override { t = 0.0f; }
    void Update() override;

private:
    float t = 0.0f;
};

} // namespace game
