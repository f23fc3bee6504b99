#pragma once
// AudioManager: the framework's own small audio service: a saved mute switch ("TMP_M"), one-shot
// effects on the host object's source, and music cross-faded between two looping sources. All of
// it forwards to the host component, which launch creates; before that every call does nothing.
// The game's own sound and music go through SoundManager; this service serves interface
// components (button clicks, rising-pitch effects).

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"

namespace game
{

class AudioManagerBehaviour;

class AudioManager
{
public:
    // Launch initializer: the host component, with its own source for one-shots and its two music
    // sources, muted as saved.
    static void Initialize();

    static bool IsMuted();
    static void Mute();
    static void UnMute();
    // Raised whenever the mute state is set.
    static engine::Event<>& OnAudioStateChange();

    // The clip once at `volume` times the one-shot source's volume; nothing when muted or without a clip.
    static void PlaySfx(const engine::AudioClip& clip, float volume);
    // Starts `clip` on the other music source and cross-fades to it over `fadeDuration` seconds of
    // game time; nothing without a clip.
    static void PlayMusic(const engine::AudioClip& clip, float fadeDuration);
    static void PauseMusic();
    static void ResumeMusic();

    // None before Initialize.
    static AudioManagerBehaviour* Behaviour();
};

} // namespace game
