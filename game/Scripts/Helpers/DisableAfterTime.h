#pragma once
// DisableAfterTime: deactivates its object lifeTime seconds of game time after each activation, which
// hands a pooled effect back to its pool. The count restarts on every activation and deactivation,
// so an effect reused after an early return gets its full lifetime again.

#include "engine/core/Component.h"

namespace game
{

class DisableAfterTime : public engine::Behaviour
{
public:
    // Authored: seconds of game time.
    float lifeTime = 1.0f;

protected:
    void OnEnable() override { t = 0.0f; }
    void OnDisable() override { t = 0.0f; }
    void Update() override;

private:
    float t = 0.0f;
};

} // namespace game
