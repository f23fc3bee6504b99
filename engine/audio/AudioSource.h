#pragma once
// AudioSource: a component that plays clips: one main clip (Play, optionally looping) and any number
// of one-shots layered over it (PlayOneShot), all at the source's pitch and volume, sent to a mixer
// group.
//
// With a sound device open (engine/audio/AudioDevice.h) the source is heard; without one nothing
// is, but everything a listener could find out is kept either way: what plays, from when, at which
// pitch, and when it ends. Playback follows real time (a paused game's time scale does not stop
// sounds) scaled by the pitch, which applies to every sound on the source, so raising the pitch
// also shortens the one-shots still sounding. Positions advance once per
// frame, in the behaviour update. A source that is disabled or deactivated falls silent and plays
// nothing until it is active again.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine
{

struct AudioMixerGroup;

class AudioSource : public Behaviour
{
public:
    ~AudioSource() override;

    static constexpr float MaxPitch = 3.0f;

    // --- Authored --------------------------------------------------------------------------------------
    // The main clip, for Play.
    AudioClip clip;
    // Linear, 0..1.
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    // Where the sound goes; none sends it straight to the listener. Points into a loaded mixer record.
    const AudioMixerGroup* outputAudioMixerGroup = nullptr;

    // Playback rate of every sound on the source, 1 = as recorded. Values are kept within
    // [0, MaxPitch]; a value that is not a number is ignored.
    float Pitch() const { return pitch; }
    void SetPitch(float value);

    // --- Control ---------------------------------------------------------------------------------------
    // Plays `clip` from its start (restarting it if it is playing); the one-shots go on.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Holds every sound on the source where it is; UnPause goes on from there. Play and Stop end
    // the pause.
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever is playing, at `volumeScale` times the source's volume.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);

    // --- What is playing -------------------------------------------------------------------------------
    struct OneShot
    {
        AudioClip clip;
        float volumeScale = 1.0f;
        // Seconds of the clip played so far.
        float time = 0.0f;
        // The sound device's voice for it; 0 when nothing is heard.
        std::uint32_t voice = 0;
    };

    // The main clip is playing (a looping one until stopped, another one until its end); false
    // while paused.
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    // Seconds into the main clip (wrapping round when it loops); 0 when stopped.
    float Time() const { return time; }
    // The one-shots still sounding, oldest first.
    const std::vector<OneShot>& OneShots() const { return oneShots; }
    // What the listener would get from this source: its volume through its mixer group, 0 when
    // muted or when the group is silenced.
    float AudibleVolume() const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // The device side (engine/audio/AudioDevice.h); nothing happens there without a device.
    void SetPaused(bool value);
    void StartMainVoice();
    void PushToVoices();
    void StopVoices();

    float pitch = 1.0f;
    bool playing = false;
    bool paused = false;
    float time = 0.0f;
    std::vector<OneShot> oneShots;
    std::uint32_t mainVoice = 0;
    bool mainVoiceTried = false;
    // The volume the voices last got.
    float sentVolume = -1.0f;
};

} // namespace engine
