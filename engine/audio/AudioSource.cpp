#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void AudioSource::SetPitch(float value)
{
    if (std::isnan(value))
    {
        return;
    }
    pitch = Mathf::Clamp(value, 0.0f, MaxPitch);
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled())
    {
        return;
    }
    time = 0.0f;
    playing = clip.IsSet();
    paused = false;
}

void AudioSource::Stop()
{
    playing = false;
    paused = false;
    time = 0.0f;
    oneShots.clear();
}

void AudioSource::Pause()
{
    paused = true;
}

void AudioSource::UnPause()
{
    paused = false;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale)
{
    if (!IsActiveAndEnabled() || !oneShot.IsSet())
    {
        return;
    }
    oneShots.push_back(OneShot{oneShot, volumeScale, 0.0f});
}

float AudioSource::AudibleVolume() const
{
    if (mute)
    {
        return 0.0f;
    }
    float gain = 1.0f;
    if (outputAudioMixerGroup && outputAudioMixerGroup->audioMixer)
    {
        gain = outputAudioMixerGroup->audioMixer->Gain(*outputAudioMixerGroup);
    }
    return Mathf::Clamp01(volume) * gain;
}

void AudioSource::Update()
{
    if (paused)
    {
        return;
    }
    float step = engine::Time::UnscaledDeltaTime() * pitch;
    if (playing)
    {
        time += step;
        if (!loop && time >= clip.length)
        {
            playing = false;
            time = 0.0f;
        }
        else if (loop && clip.length > 0.0f && time >= clip.length)
        {
            time = std::fmod(time, clip.length);
        }
    }
    for (OneShot& sound : oneShots)
    {
        sound.time += step;
    }
    std::erase_if(oneShots, [](const OneShot& sound) { return sound.time >= sound.clip.length; });
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace engine
