#pragma once
// CustomAudioPitchController: an effect whose pitch climbs each time it is played in quick
// succession (a run of coin pickups) and sinks back while it rests. The pitch always stays within
// [minPitch, maxPitch].

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class AudioSource;
}

namespace game
{

class CustomAudioPitchController : public engine::Behaviour
{
public:
    // --- Authored ----------------------------------------------------------------------------------------
    engine::ObjectRef<engine::AudioSource> audioSource;
    engine::AudioClip audioClip;
    float volume = 1.0f;
    float startPitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 2.0f;
    // Pitch gained per play.
    float pitchIncrementStep = 0.1f;
    // Pitch lost per second of game time.
    float pitchDecrementSpeed = 1.0f;

    // Sets the source to the current pitch, plays the clip once (unless AudioManager is muted) and
    // raises the pitch by one step.
    void PlayEffect();

    float CurrentPitch() const { return currentPitch; }
    // Clamped to [minPitch, maxPitch].
    void SetCurrentPitch(float pitch);

protected:
    void Start() override;
    void Update() override;

private:
    float currentPitch = 1.0f;
};

} // namespace game
