#pragma once
// ShakeOnSpawn: shakes the camera every time its object is activated (pooled blasts included).

#include "Scripts/Game/Cameras/ShakeManager.h"
#include "engine/core/Component.h"

namespace game
{

class ShakeOnSpawn : public engine::Behaviour
{
public:
    // Authored: unscaled power and seconds.
    float power = 1.0f;
    float time = 0.3f;

protected:
    void OnEnable() override { ShakeManager::Shake(power, time); }
};

} // namespace game
