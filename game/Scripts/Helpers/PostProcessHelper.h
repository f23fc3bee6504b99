#pragma once
// PostProcessHelper: a flash between two post-processing looks. SetLuminosity jumps toward the bright
// look; every frame the blend then falls back toward the normal look at changeSpeed per second.
// Nothing in the code flashes; authored events and animations call SetLuminosity.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/PostProcessVolume.h"

namespace game
{

class PostProcessHelper : public engine::Behaviour
{
public:
    // The helper created last; none when there is none.
    static PostProcessHelper* Instance();

    // Authored.
    // Blend units per second on the way back to the normal look.
    float changeSpeed = 1.0f;
    engine::ObjectRef<engine::PostProcessVolume> normalVolume;
    engine::ObjectRef<engine::PostProcessVolume> brightVolume;

    // Raises the blend to `value` (0 normal .. 1 bright); never lowers it, so a weak flash does not
    // cut a strong one short.
    void SetLuminosity(float value);
    float CurrentValue() const { return currentValue; }

protected:
    void Awake() override;
    void Update() override;

private:
    float currentValue = 0.0f;
};

} // namespace game
