#pragma once
// SoundManager: the game's sound layer. At launch it loads the main mixer and the sound settings,
// makes three sources under the persistent object "Sounds" (gameplay effects, interface effects,
// music) and from then on follows the game state: menu music in the menus, battle music in a
// battle, a jingle and silence after a win or a loss. The settings screen mutes music or effects
// through the mixer's exposed volumes; the sound layer itself reads no saved settings, so both are
// at full volume until that screen has started.
//
// The mixer and the settings stay loaded for the world: the sources point into the mixer.

#include "Corvel/Systems/GameStateSystem/GameState.h"

#include <string_view>

namespace engine
{
class AudioSource;
struct AudioMixerGroup;
} // namespace engine

namespace game
{

class AudioMixer;
class SFXSettings;

class SoundManager
{
public:
    // Group names the mixer must have, and its two exposed volumes (decibels).
    static constexpr std::string_view SfxGroup = "SFX";
    static constexpr std::string_view MusicGroup = "Music";
    static constexpr std::string_view GameplayGroup = "Gameplay";
    static constexpr std::string_view UIGroup = "UI";
    static constexpr std::string_view SfxVolumeParameter = "SFX Volume";
    static constexpr std::string_view MusicVolumeParameter = "Music Volume";
    static constexpr float OnDecibels = 0.0f;
    static constexpr float OffDecibels = -80.0f;

    // Launch initializer: mixer and settings, the sources, the game-state listener.
    static void Init();

    // The click of a pressed button, at a random pitch from the settings.
    static void ButtonClick();
    // Mute switches: the mixer's "Music Volume" / "SFX Volume" at 0 dB when on, -80 dB when off.
    static void ToggleMusic(bool isOn);
    static void ToggleSfx(bool isOn);

    // None before Init (or when the asset could not be loaded).
    static AudioMixer* MainMixer();
    static SFXSettings* Settings();
    static engine::AudioSource* GameplaySfxSource();
    static engine::AudioSource* UISfxSource();
    static engine::AudioSource* MusicSource();
    // The group gameplay effects go to, for sources of their own (a weapon's shots); none before Init.
    static const engine::AudioMixerGroup* GameplayMixerGroup();

private:
    static void LoadMixers();
    static void CreateSoundSources();
    static void HandleGameStateChange(GameState state);
    static const engine::AudioMixerGroup* FirstMatchingGroup(std::string_view subPath);
};

} // namespace game
