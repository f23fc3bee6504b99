/*
 * Connects the settings controls to stored preferences. Awake subscribes the handlers first, so
 * they are in place when Start sets the stored states on the toggles. Music and sound changes go
 * to SoundManager and are then saved, while vibration is only saved here. The two cycling choices
 * are written through PlayerPreferences, after which ShowChoices refreshes their labels.
 */
#include "Scripts/UI/Main_Menu/SettingsScreen.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/Helpers/SaveKeys.h"
#include "Scripts/UI/Main_Menu/Toggler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{
void SaveSwitch(std::string_view key, bool isOn)
{
    SaveManager::Save<int>(key, isOn ? 1 : 0);
}

bool LoadSwitch(std::string_view key)
{
    // Any stored number other than 1 reads as off.
    return SaveManager::Load<int>(key, 1) == 1;
}
} // namespace

void SettingsScreen::Awake()
{
    if (Toggler* toggle = musicToggle.Get())
    {
        music = toggle->onToggle.Add<&SettingsScreen::HandleMusicToggle>(this);
    }
    if (Toggler* toggle = sfxToggle.Get())
    {
        sfx = toggle->onToggle.Add<&SettingsScreen::HandleSfxToggle>(this);
    }
    if (Toggler* toggle = vibrationToggle.Get())
    {
        vibration = toggle->onToggle.Add<&SettingsScreen::HandleVibrationToggle>(this);
    }
    if (engine::Button* button = shakeButton.Get())
    {
        shake = button->onClick.Add<&SettingsScreen::HandleShakePress>(this);
    }
    if (engine::Button* button = interfaceScaleButton.Get())
    {
        interfaceScale = button->onClick.Add<&SettingsScreen::HandleInterfaceScalePress>(this);
    }
}

void SettingsScreen::Start()
{
    // The stored states, applied through the handlers: the sound service follows them from here.
    if (Toggler* toggle = musicToggle.Get())
    {
        toggle->SetState(LoadSwitch(SaveKeys::MusicSettings));
    }
    if (Toggler* toggle = sfxToggle.Get())
    {
        toggle->SetState(LoadSwitch(SaveKeys::SfxSettings));
    }
    if (Toggler* toggle = vibrationToggle.Get())
    {
        toggle->SetState(LoadSwitch(SaveKeys::VibrationSettings));
    }
    // These labels have no toggle to set them, so they are filled once here; otherwise they would
    // show their authored text until the first press.
    ShowChoices();
}

void SettingsScreen::OnDestroy()
{
    music.Reset();
    sfx.Reset();
    vibration.Reset();
    shake.Reset();
    interfaceScale.Reset();
}

void SettingsScreen::HandleMusicToggle(bool isOn)
{
    SoundManager::ToggleMusic(isOn);
    SaveSwitch(SaveKeys::MusicSettings, isOn);
}

void SettingsScreen::HandleSfxToggle(bool isOn)
{
    SoundManager::ToggleSfx(isOn);
    SaveSwitch(SaveKeys::SfxSettings, isOn);
}

void SettingsScreen::HandleVibrationToggle(bool isOn)
{
    SaveSwitch(SaveKeys::VibrationSettings, isOn);
}

void SettingsScreen::HandleShakePress()
{
    // Steps through 0, 1, 2 and back to 0, which relies on the ShakeMode values being consecutive
    // from 0 and on the 3 matching their number.
    const int next = (static_cast<int>(PlayerPreferences::Shake()) + 1) % 3;
    PlayerPreferences::SetShake(static_cast<ShakeMode>(next));
    ShowChoices();
}

void SettingsScreen::HandleInterfaceScalePress()
{
    const auto& scales = PlayerPreferences::InterfaceScales;
    const auto current = std::find(scales.begin(), scales.end(), PlayerPreferences::InterfaceScalePercent());
    // A percentage that isn't in the list restarts at the first entry. In a list of 100, 115 and
    // 130, 115 at position 1 leads to position 2, and 130 wraps through 3 % 3 to position 0.
    const auto index = current == scales.end() ? 0 : (current - scales.begin() + 1) % scales.size();
    PlayerPreferences::SetInterfaceScalePercent(scales[static_cast<std::size_t>(index)]);
    ShowChoices();
}

// Reads the values back from PlayerPreferences instead of taking them from the handlers, so one
// method serves both the start and each press.
void SettingsScreen::ShowChoices() const
{
    if (engine::Text* label = shakeText.Get())
    {
        label->text = std::string(PlayerPreferences::ShakeLabel(PlayerPreferences::Shake()));
    }
    if (engine::Text* label = interfaceScaleText.Get())
    {
        label->text = std::to_string(PlayerPreferences::InterfaceScalePercent()) + " %";
    }
}

} // namespace game
