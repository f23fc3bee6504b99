/*
 * Keeps the playback state of a source on its own clock and mirrors it to the device's voices.
 * Play and PlayOneShot record a sound whether or not a device is open; Update then advances
 * positions and decides when a sound has ended, without asking the device. Volume and pitch go out
 * through PushToVoices, and `sentVolume` remembers the last volume so that Update can notice a
 * change.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine
{

using detail::AudioVoices;

AudioSource::~AudioSource()
{
    StopVoices();
}

void AudioSource::SetPitch(float value)
{
    if (std::isnan(value))
    {
        return;
    }
    pitch = Mathf::Clamp(value, 0.0f, MaxPitch);
    PushToVoices();
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled())
    {
        return;
    }
    // The old voice is stopped before its number is overwritten, as it could not be reached
    // afterwards.
    AudioVoices::Stop(mainVoice);
    mainVoice = 0;
    time = 0.0f;
    playing = clip.IsSet();
    paused = false;
    mainVoiceTried = false;
    if (playing)
    {
        StartMainVoice();
    }
}

void AudioSource::Stop()
{
    StopVoices();
    playing = false;
    paused = false;
    time = 0.0f;
    oneShots.clear();
}

void AudioSource::Pause()
{
    SetPaused(true);
}

void AudioSource::UnPause()
{
    SetPaused(false);
}

void AudioSource::SetPaused(bool value)
{
    paused = value;
    AudioVoices::Pause(mainVoice, value);
    for (const OneShot& sound : oneShots)
    {
        AudioVoices::Pause(sound.voice, value);
    }
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale)
{
    if (!IsActiveAndEnabled() || !oneShot.IsSet())
    {
        return;
    }
    std::uint32_t voice = 0;
    if (AudioDevice::IsOpen())
    {
        voice = AudioVoices::Start(*this, oneShot, false, AudibleVolume() * volumeScale, pitch, 0.0f);
        // A one-shot added during a pause is held like the others, and Update does not advance its
        // time either.
        if (paused)
        {
            AudioVoices::Pause(voice, true);
        }
    }
    oneShots.push_back(OneShot{oneShot, volumeScale, 0.0f, voice});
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

void AudioSource::StartMainVoice()
{
    if (!AudioDevice::IsOpen())
    {
        return; // tried again if a device opens while the clip plays
    }
    // Marks the attempt, not its success, so Update does not ask for a voice again each frame.
    mainVoiceTried = true;
    mainVoice = AudioVoices::Start(*this, clip, loop, AudibleVolume(), pitch, time);
    sentVolume = AudibleVolume();
}

void AudioSource::PushToVoices()
{
    if (!AudioDevice::IsOpen())
    {
        return;
    }
    float audible = AudibleVolume();
    sentVolume = audible;
    AudioVoices::Set(mainVoice, audible, pitch);
    for (const OneShot& sound : oneShots)
    {
        // Each one-shot keeps its own scale: an audible volume of 0.5 and a scale of 0.5 send
        // 0.25.
        AudioVoices::Set(sound.voice, audible * sound.volumeScale, pitch);
    }
}

// Lets go of the voices only; `playing`, the positions and the one-shot list are left to the
// caller.
void AudioSource::StopVoices()
{
    AudioVoices::Stop(mainVoice);
    mainVoice = 0;
    for (OneShot& sound : oneShots)
    {
        AudioVoices::Stop(sound.voice);
        sound.voice = 0;
    }
}

void AudioSource::Update()
{
    if (AudioDevice::IsOpen())
    {
        // Volume, mute and the mixer's parameters change without telling the source.
        if (AudibleVolume() != sentVolume)
        {
            PushToVoices();
        }
        if (playing && !mainVoiceTried)
        {
            StartMainVoice(); // the device opened while the clip was playing
            AudioVoices::Pause(mainVoice, paused);
        }
    }
    // The device part above also runs during a pause, so held voices still get volume changes;
    // only the clock stops here.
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
            AudioVoices::Stop(mainVoice);
            mainVoice = 0;
        }
        else if (loop && clip.length > 0.0f && time >= clip.length)
        {
            // Keeps the overshoot, so a 2 second clip at 2.05 goes on from 0.05. The length check
            // above keeps fmod from dividing by zero, which would give NaN.
            time = std::fmod(time, clip.length);
        }
    }
    for (OneShot& sound : oneShots)
    {
        sound.time += step;
    }
    // Removal keeps the remaining one-shots in order, oldest first.
    std::erase_if(oneShots,
                  [](const OneShot& sound)
                  {
                      if (sound.time < sound.clip.length)
                      {
                          return false;
                      }
                      AudioVoices::Stop(sound.voice);
                      return true;
                  });
}

void AudioSource::OnDisable()
{
    Stop();
}

} // namespace engine
