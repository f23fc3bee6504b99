#pragma once
// AudioDevice: the sound card, through OpenAL Soft. While it is open, what the audio sources of
// this thread's world play is heard: each sound gets a voice from a fixed pool of OpenAL sources,
// at the source's pitch and at its volume through its mixer group (AudioSource::AudibleVolume),
// and clips are made from their recipes (engine/audio/SoundRecipe.h) the first time they sound.
//
// Without a device (headless runs, tests, the simulator, machines without a sound card) Open
// returns false after one log line and everything stays silent; the sources' bookkeeping is the
// same either way, so a battle plays identically with and without sound.
//
// The device belongs to the thread that opened it (the window's main thread): sources of worlds
// on other threads (the simulator's battles) never reach it. Open it before the game starts; a
// main clip already playing when it opens is picked up where it is, one-shots already sounding are
// not.
//
// The pool has VoiceCount voices. When all are busy a new one-shot takes the voice of the oldest
// one-shot; looping clips keep theirs. Nothing is allocated per sound once a clip has sounded once.

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

class AudioSource;
struct AudioClip;

class AudioDevice
{
public:
    static constexpr int VoiceCount = 48;

    // Opens the default output (or the OpenAL device of that name). The game's clips are made in the
    // background from the first sound on, so the resource tree may be chosen after Open. False, with
    // one log line, when there is no device.
    static bool Open(const char* deviceName = nullptr);
    // Focus loss or pause: silent while set, without touching any mute state of the game.
    static void SetSuspended(bool suspended);
    static void Close();
    // Open on this thread.
    static bool IsOpen();
    static bool IsSuspended();
    // The output's name as OpenAL gives it; empty when closed.
    static std::string DeviceName();

    // --- What is heard (tests, benchmarks) --------------------------------------------------------------
    struct VoiceReport
    {
        const AudioSource* owner = nullptr;
        std::string clip;
        // As OpenAL has them.
        float gain = 0.0f;
        float pitch = 0.0f;
        bool looping = false;
        bool playing = false;
        bool paused = false;
    };
    // Voices in use, in pool order. Allocates: not for frame code.
    static std::vector<VoiceReport> Report();
    static int VoicesInUse();
    // The listener's gain: 0 while suspended.
    static float ListenerGain();
    // Sounds started since the device opened, and the names of the clips among them, in the order
    // each was first heard.
    static long SoundsStarted();
    static const std::vector<std::string>& ClipsHeard();
};

namespace detail
{
// The voice side of AudioSource. A voice is a number with a generation, 0 for none; calls with a
// voice that has ended or been taken do nothing.
struct AudioVoices
{
    static std::uint32_t Start(const AudioSource& owner, const AudioClip& clip, bool loop, float gain,
                               float pitch, float offsetSeconds);
    static void Set(std::uint32_t voice, float gain, float pitch);
    static void Pause(std::uint32_t voice, bool paused);
    static void Stop(std::uint32_t voice);
};
} // namespace detail

} // namespace engine
