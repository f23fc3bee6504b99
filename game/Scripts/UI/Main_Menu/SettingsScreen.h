#pragma once
// SettingsScreen: the settings page. Three switches (music, sound effects, vibration) stored as
// 1 / 0 under "mscstngs", "sfxstngs", "vbrtnstngs" (absent counts as on) and applied to the sound
// service when the menu starts; and two choices of our own that cycle on each press: the camera
// shake (on, reduced, off) and the interface scale (100, 115, 130 %).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class Button;
class Text;
} // namespace engine

namespace game
{

class Toggler;

class SettingsScreen : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<Toggler> musicToggle;
    engine::ObjectRef<Toggler> sfxToggle;
    engine::ObjectRef<Toggler> vibrationToggle;
    // The two cycling choices: the button pressed and the label showing the current value.
    engine::ObjectRef<engine::Button> shakeButton;
    engine::ObjectRef<engine::Text> shakeText;
    engine::ObjectRef<engine::Button> interfaceScaleButton;
    engine::ObjectRef<engine::Text> interfaceScaleText;

    void HandleMusicToggle(bool isOn);
    void HandleSfxToggle(bool isOn);
    void HandleVibrationToggle(bool isOn);
    void HandleShakePress();
    void HandleInterfaceScalePress();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowChoices() const;

    engine::Subscription music;
    engine::Subscription sfx;
    engine::Subscription vibration;
    engine::Subscription shake;
    engine::Subscription interfaceScale;
};

} // namespace game
