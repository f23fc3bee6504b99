#pragma once
// Host component of AudioManager, on an object that also carries the audio source for one-shots.
// When it wakes it takes that source, makes "Music Audio Sources" with two looping sources under
// it, and sets the mute state from "TMP_M" (writing it back).

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>

namespace engine
{
class AudioSource;
}

namespace game
{

class AudioManagerBehaviour : public engine::Behaviour
{
public:
    static constexpr float DefaultMusicVolume = 0.25f;

    bool IsMuted() const { return isMuted; }
    // Stores the state, raises AudioManager::OnAudioStateChange, puts both music sources at 0 (muted)
    // or DefaultMusicVolume while the active one plays on, and saves the state.
    void SetMuted(bool muted);

    void PlaySfx(const engine::AudioClip& clip, float volume);
    void PlayMusic(const engine::AudioClip& clip, float fadeDuration);
    void PauseMusic();
    void ResumeMusic();

    engine::AudioSource* ThisAudioSource() const { return thisAudioSource.Get(); }
    engine::AudioSource* MusicAudioSource(int index) const;
    int ActiveMusicSourceIndex() const { return activeMusicSourceIndex; }

protected:
    void Awake() override;

private:
    engine::Routine CrossFade(engine::ObjectRef<engine::AudioSource> from,
                              engine::ObjectRef<engine::AudioSource> to, float fadeDuration);
    float TargetMusicVolume() const { return isMuted ? 0.0f : DefaultMusicVolume; }

    std::array<engine::ObjectRef<engine::AudioSource>, 2> musicAudioSources;
    engine::ObjectRef<engine::AudioSource> thisAudioSource;
    int activeMusicSourceIndex = 0;
    bool isMuted = false;
    engine::RoutineHandle fade;
};

} // namespace game
