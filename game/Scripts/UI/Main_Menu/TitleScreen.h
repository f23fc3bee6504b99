#pragma once
// TitleScreen: what the "Main Menu" scene shows until the menus are built: the game's name over a
// dusk landscape that drifts slowly past, and a hint line on how to start a battle. No battle runs
// here. Drawing happens only while a window presents; headless runs keep the component idle.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game
{

class TitleScreen : public engine::Behaviour
{
public:
    // Authored.
    // The camera that drifts over the landscape; moves along world +z.
    engine::ObjectRef<engine::GameObject> cameraObject;
    // World units per second of the drift.
    float driftSpeed = 1.5f;
    // Text heights as shares of the screen's height.
    float titleSize = 0.085f;
    float subtitleSize = 0.026f;
    float hintSize = 0.022f;

protected:
    void Update() override;
    void LateUpdate() override;
};

} // namespace game
