/*
 * Plays clips through OpenAL on a fixed set of voices, one device per thread. Start finds or
 * uploads the clip's buffer, takes a voice and returns an id; Set, Pause and Stop look that id up
 * again and do nothing once the voice has moved on. Open must succeed before any sound starts, and
 * without a device the calls return empty results. Close frees the sources before the buffers, and
 * the context before the device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <thread>

namespace engine
{

namespace
{
constexpr float MaxSourceGain = 10.0f; // the mixer goes up to +20 dB
constexpr float MinPitch = 0.001f;     // OpenAL wants a pitch above 0

struct Voice
{
    ALuint source = 0;
    // Counts the uses of this voice; it is part of the id, so an id from an earlier use no longer
    // matches.
    std::uint16_t generation = 1;
    // Stays true after a one-shot has played to its end, until the voice is stopped or taken for
    // another sound.
    bool inUse = false;
    bool looping = false;
    // When it started, to find the oldest one-shot to give up.
    std::uint64_t startOrder = 0;
    // Kept for Report; the pointer is not followed here.
    const AudioSource* owner = nullptr;
    std::string clip;
};

struct Buffer
{
    ALuint buffer = 0;
    bool made = false; // tried; 0 then means the clip has no samples
};

struct Device
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<Voice, AudioDevice::VoiceCount> voices{};
    std::map<std::string, Buffer, std::less<>> buffers;
    std::uint64_t nextStartOrder = 1;
    long soundsStarted = 0;
    std::vector<std::string> clipsHeard;
    bool suspended = false;
    // Makes every clip once, off the main thread, so that the first shot of a battle does not wait.
    // Started with the first sound, not at Open: the resource tree may not be chosen before then.
    std::thread preload;
    bool preloadStarted = false;

    // A device never closed goes with its thread; the clips being made are waited for.
    ~Device()
    {
        // Destroying a std::thread that is still joinable would end the program.
        if (preload.joinable())
        {
            preload.join();
        }
    }
};

// One device, for the thread that opened it.
thread_local std::unique_ptr<Device> current;
// Where the next device's voice generations start, so that voices a source still holds from a
// closed device never name a voice of the next one.
thread_local std::uint16_t firstGeneration = 1;

// Packs the generation into the upper 16 bits and index + 1 into the lower 16, so no voice has the
// id 0, which means "none". Index 2 with generation 5 gives 0x00050003.
std::uint32_t VoiceId(int index, std::uint16_t generation)
{
    return (static_cast<std::uint32_t>(generation) << 16) | static_cast<std::uint32_t>(index + 1);
}

// Turns an id back into its voice: 0x00050003 is index 2, accepted only while that voice is in use
// and still at generation 5. Anything else gives null, so holders of old ids cannot disturb the
// sound that took their voice.
Voice* Find(std::uint32_t id)
{
    if (!current || id == 0)
    {
        return nullptr;
    }
    int index = static_cast<int>(id & 0xffffu) - 1;
    if (index < 0 || index >= AudioDevice::VoiceCount)
    {
        return nullptr;
    }
    Voice& voice = current->voices[static_cast<std::size_t>(index)];
    if (!voice.inUse || voice.generation != static_cast<std::uint16_t>(id >> 16))
    {
        return nullptr;
    }
    return &voice;
}

void Release(Voice& voice)
{
    alSourceStop(voice.source);
    // Detaches the buffer, since OpenAL refuses to delete one that a source still uses.
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.inUse = false;
    voice.owner = nullptr;
    // Makes the ids handed out so far stale. On overflow the count goes from 65535 to 1, leaving
    // out 0.
    ++voice.generation;
    if (voice.generation == 0)
    {
        voice.generation = 1;
    }
}

// Returns the clip's OpenAL buffer, made on first use and kept until Close. A clip without samples
// is stored as 0 too, so it is not tried again at each shot. Needs an open device.
ALuint BufferOf(const std::string& clipName)
{
    auto found = current->buffers.find(clipName);
    if (found != current->buffers.end())
    {
        return found->second.buffer;
    }
    Buffer buffer;
    buffer.made = true;
    if (std::shared_ptr<const SynthesizedSound> sound = SoundLibrary::Samples(clipName))
    {
        alGetError(); // so that the check below sees this upload's error only
        alGenBuffers(1, &buffer.buffer);
        // alBufferData copies the samples, so `sound` may be let go afterwards.
        alBufferData(buffer.buffer, AL_FORMAT_MONO16, sound->samples.data(),
                     static_cast<ALsizei>(sound->samples.size() * sizeof(std::int16_t)), sound->sampleRate);
        if (alGetError() != AL_NO_ERROR)
        {
            Log::Error("audio", "OpenAL refused the samples of \"{}\"; the clip is silent", clipName);
            alDeleteBuffers(1, &buffer.buffer);
            buffer.buffer = 0;
        }
    }
    current->buffers.emplace(clipName, buffer);
    return buffer.buffer;
}

void SendGainAndPitch(const Voice& voice, float gain, float pitch)
{
    alSourcef(voice.source, AL_GAIN, std::clamp(gain, 0.0f, MaxSourceGain));
    alSourcef(voice.source, AL_PITCH, std::max(pitch, MinPitch));
}

// A free voice, else the oldest one-shot's; none when every voice loops.
Voice* TakeVoice()
{
    // With all voices in use, a loop started at 12 and one-shots started at 15 and 20, the
    // one-shot from 15 is given up. Its old id goes stale through Release.
    Voice* oldest = nullptr;
    for (Voice& voice : current->voices)
    {
        if (!voice.inUse)
        {
            return &voice;
        }
        if (!voice.looping && (!oldest || voice.startOrder < oldest->startOrder))
        {
            oldest = &voice;
        }
    }
    if (oldest)
    {
        Release(*oldest);
    }
    return oldest;
}

void JoinPreload()
{
    if (current && current->preload.joinable())
    {
        current->preload.join();
    }
}
} // namespace

bool AudioDevice::Open(const char* deviceName)
{
    // A device already open stays as it is, whatever name is asked for.
    if (current)
    {
        return true;
    }
    ALCdevice* device = alcOpenDevice(deviceName);
    if (!device)
    {
        Log::Info("audio", "no sound device{}; the game plays silently",
                  deviceName ? fmt::format(" named \"{}\"", deviceName) : std::string());
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context))
    {
        Log::Info("audio", "the sound device \"{}\" cannot be used; the game plays silently",
                  alcGetString(device, ALC_DEVICE_SPECIFIER));
        if (context)
        {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    auto state = std::make_unique<Device>();
    state->device = device;
    state->context = context;
    // Sounds have no place in the world: no attenuation by distance, and each source sits right at
    // the listener.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
    for (Voice& voice : state->voices)
    {
        voice.generation = firstGeneration;
        alGenSources(1, &voice.source);
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // A source's maximum gain is 1 by default, which would cut off the louder gains the mixer
        // may ask for.
        alSourcef(voice.source, AL_MAX_GAIN, MaxSourceGain);
    }
    // OpenAL holds an error until it is read, so one check covers all the set-up calls above.
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Info("audio", "the sound device \"{}\" cannot give {} voices; the game plays silently",
                  alcGetString(device, ALC_DEVICE_SPECIFIER), VoiceCount);
        for (Voice& voice : state->voices)
        {
            // Sources that were not created are still 0.
            if (voice.source)
            {
                alDeleteSources(1, &voice.source);
            }
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    Log::Info("audio", "sound on \"{}\"", alcGetString(device, ALC_DEVICE_SPECIFIER));
    current = std::move(state);
    return true;
}

void AudioDevice::SetSuspended(bool suspended)
{
    if (!current)
    {
        return;
    }
    current->suspended = suspended;
    // Only mutes: the voices play on, so sounds keep advancing and ending while suspended.
    alListenerf(AL_GAIN, suspended ? 0.0f : 1.0f);
}

void AudioDevice::Close()
{
    if (!current)
    {
        return;
    }
    // Nothing cancels the preload, so closing early waits for the remaining clips to be made.
    JoinPreload();
    for (Voice& voice : current->voices)
    {
        // Moves the next start past each voice's generation: from 1, voices at 4 and 7 raise it to
        // 5 and then 8.
        firstGeneration = static_cast<std::uint16_t>(std::max<int>(firstGeneration, voice.generation + 1));
        firstGeneration = firstGeneration == 0 ? 1 : firstGeneration;
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [name, buffer] : current->buffers)
    {
        if (buffer.buffer)
        {
            alDeleteBuffers(1, &buffer.buffer);
        }
    }
    // A context must not be current when it is destroyed, and its device can close only after it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(current->context);
    alcCloseDevice(current->device);
    current.reset();
}

bool AudioDevice::IsOpen()
{
    return current != nullptr;
}

std::string AudioDevice::DeviceName()
{
    return current ? std::string(alcGetString(current->device, ALC_DEVICE_SPECIFIER)) : std::string();
}

bool AudioDevice::IsSuspended()
{
    return current && current->suspended;
}

std::vector<AudioDevice::VoiceReport> AudioDevice::Report()
{
    std::vector<VoiceReport> report;
    if (!current)
    {
        return report;
    }
    for (const Voice& voice : current->voices)
    {
        if (!voice.inUse)
        {
            continue;
        }
        VoiceReport entry;
        entry.owner = voice.owner;
        entry.clip = voice.clip;
        alGetSourcef(voice.source, AL_GAIN, &entry.gain);
        alGetSourcef(voice.source, AL_PITCH, &entry.pitch);
        ALint value = 0;
        alGetSourcei(voice.source, AL_LOOPING, &value);
        entry.looping = value == AL_TRUE;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &value);
        // Both flags are false for a one-shot that has ended but still holds its voice.
        entry.playing = value == AL_PLAYING;
        entry.paused = value == AL_PAUSED;
        report.push_back(std::move(entry));
    }
    return report;
}

int AudioDevice::VoicesInUse()
{
    if (!current)
    {
        return 0;
    }
    return static_cast<int>(std::count_if(current->voices.begin(), current->voices.end(),
                                          [](const Voice& voice) { return voice.inUse; }));
}

long AudioDevice::SoundsStarted()
{
    return current ? current->soundsStarted : 0;
}

const std::vector<std::string>& AudioDevice::ClipsHeard()
{
    // Gives callers something to refer to without a device. The other list belongs to the device,
    // so the reference must not be kept past Close.
    static const std::vector<std::string> none;
    return current ? current->clipsHeard : none;
}

float AudioDevice::ListenerGain()
{
    if (!current)
    {
        return 0.0f;
    }
    float gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

// --- Voices -----------------------------------------------------------------------------------------------

namespace detail
{

std::uint32_t AudioVoices::Start(const AudioSource& owner, const AudioClip& clip, bool loop, float gain,
                                 float pitch, float offsetSeconds)
{
    if (!current || !clip.IsSet())
    {
        return 0;
    }
    if (!current->preloadStarted)
    {
        current->preloadStarted = true;
        // The clip maker has no world: it reads the recipes from this world's source, which it keeps.
        current->preload = std::thread(
            [source = Assets::Source()]
            {
                for (const std::string& name : SoundLibrary::ClipNames(*source))
                {
                    SoundLibrary::Samples(*source, name);
                }
            });
    }
    ALuint buffer = BufferOf(clip.name);
    // Checked before taking a voice, so that a silent clip does not cut off a sound that is
    // playing.
    if (!buffer)
    {
        return 0;
    }
    Voice* voice = TakeVoice();
    if (!voice)
    {
        return 0;
    }
    voice->inUse = true;
    voice->looping = loop;
    voice->owner = &owner;
    voice->startOrder = current->nextStartOrder++;
    if (voice->clip != clip.name)
    {
        voice->clip = clip.name; // reuses the voice's own storage once it has held a name this long
    }
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    SendGainAndPitch(*voice, gain, pitch);
    // Comes after the buffer is attached, as the offset is a position in it, and before play,
    // which then begins there. Negative offsets start at 0.
    alSourcef(voice->source, AL_SEC_OFFSET, std::max(offsetSeconds, 0.0f));
    alSourcePlay(voice->source);
    ++current->soundsStarted;
    if (std::find(current->clipsHeard.begin(), current->clipsHeard.end(), clip.name) ==
        current->clipsHeard.end())
    {
        current->clipsHeard.push_back(clip.name); // once per clip, not per sound
    }
    int index = static_cast<int>(voice - current->voices.data());
    return VoiceId(index, voice->generation);
}

void AudioVoices::Set(std::uint32_t id, float gain, float pitch)
{
    if (Voice* voice = Find(id))
    {
        SendGainAndPitch(*voice, gain, pitch);
    }
}

void AudioVoices::Pause(std::uint32_t id, bool paused)
{
    if (Voice* voice = Find(id))
    {
        ALint state = 0;
        alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
        // Acts only on the matching state. alSourcePlay on a source that is playing would start it
        // over, and on one that has ended would play it again.
        if (paused && state == AL_PLAYING)
        {
            alSourcePause(voice->source);
        }
        else if (!paused && state == AL_PAUSED)
        {
            alSourcePlay(voice->source);
        }
    }
}

void AudioVoices::Stop(std::uint32_t id)
{
    if (Voice* voice = Find(id))
    {
        Release(*voice);
    }
}

} // namespace detail

} // namespace engine
