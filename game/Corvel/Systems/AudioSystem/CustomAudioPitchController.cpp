/*
 * Keeps one pitch that PlayEffect raises and Update lowers, each change passing through the same
 * clamp.
 */
#include "Corvel/Systems/AudioSystem/CustomAudioPitchController.h"

#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace game
{

void CustomAudioPitchController::SetCurrentPitch(float pitch)
{
    currentPitch = engine::Mathf::Clamp(pitch, minPitch, maxPitch);
}

void CustomAudioPitchController::Start()
{
    SetCurrentPitch(startPitch);
}

void CustomAudioPitchController::Update()
{
    SetCurrentPitch(currentPitch - pitchDecrementSpeed * engine::Time::DeltaTime());
}

void CustomAudioPitchController::PlayEffect()
{
    if (engine::AudioSource* source = audioSource.Get())
    {
        source->SetPitch(currentPitch);
        if (!AudioManager::IsMuted())
        {
            source->PlayOneShot(audioClip, volume);
        }
    }
    // Raised after playing, and also when muted or without a source. With the default settings,
    // plays within one frame sound at 1.0, 1.1 and 1.2, and each step sinks away in 0.1 seconds.
    SetCurrentPitch(currentPitch + pitchIncrementStep);
}

} // namespace game
