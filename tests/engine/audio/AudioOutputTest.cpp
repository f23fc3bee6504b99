// What actually comes out of the speakers, captured by OpenAL Soft's wave-file output: a shot is
// heard at its source's pitch and volume, and a group silenced in the mixer is not heard at all.
//
// OpenAL picks its output once per process, so this runs only where it is the first to ask (ctest
// runs every test in a process of its own); elsewhere it is skipped.

#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// What ReadWave found: the rate in samples per second and the samples scaled to a full level of 1.
// A file that is missing or empty leaves the rate at 0 and the samples empty.
struct Capture
{
    int sampleRate = 0;
    std::vector<float> left; // the first channel
};

// Copies the bytes instead of casting the pointer, since a field may lie at an unaligned offset.
// They are taken in the machine's own order, which suits WAV's little-endian numbers on a
// little-endian machine. The caller has to keep at + 4 within the bytes.
std::uint32_t U32(const std::vector<char>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint16_t U16(const std::vector<char>& bytes, std::size_t at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The first channel of a 16-bit or float WAV file, plain or extensible.
Capture ReadWave(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Capture capture;
    int channels = 0;
    int bits = 0;
    int format = 0;
    // The first 12 bytes are the RIFF header. After it come chunks, each with a four-letter name,
    // a 32-bit size and then its body; the loop goes on while a whole chunk header is left.
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        std::string id(bytes.data() + at, 4);
        std::uint32_t size = U32(bytes, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ")
        {
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            capture.sampleRate = static_cast<int>(U32(bytes, body + 4));
            bits = U16(bytes, body + 14);
            // The extensible form keeps the real format code in the first two bytes of its
            // sub-format, 24 bytes into the chunk.
            if (format == 0xFFFE)
            {
                format = U16(bytes, body + 24); // the sub-format's code
            }
        }
        else if (id == "data" && channels > 0)
        {
            // One sample for each channel, in bytes: 4 for 16-bit stereo, 8 for float stereo. The
            // count comes from the format chunk, so data before that chunk is passed over.
            std::size_t frame = static_cast<std::size_t>(channels * bits / 8);
            // The size in the header may reach past the bytes that are there, so the end of the
            // file limits it.
            std::size_t end = std::min(bytes.size(), body + size);
            // Steps by whole frames and reads the sample at the start of each, which belongs to
            // the first channel.
            for (std::size_t f = body; f + frame <= end; f += frame)
            {
                // Format 3 is floating point and 1 is integer PCM. Any other combination adds no
                // samples.
                if (format == 3 && bits == 32)
                {
                    float sample = 0.0f;
                    std::memcpy(&sample, bytes.data() + f, sizeof sample);
                    capture.left.push_back(sample);
                }
                else if (format == 1 && bits == 16)
                {
                    // The unsigned value goes through int16_t to regain its sign: 0x8000 becomes
                    // -32768 and so -1.0.
                    capture.left.push_back(static_cast<float>(static_cast<std::int16_t>(U16(bytes, f))) /
                                           32768.0f);
                }
            }
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a body of 5
        // bytes takes up 6.
        at = body + size + (size & 1u);
    }
    return capture;
}

struct Heard
{
    double rms;
    double frequency;
};

// The stretches of sound between silences, each with its loudness and its frequency.
std::vector<Heard> Stretches(const Capture& capture)
{
    std::vector<Heard> heard;
    // Ten milliseconds, which is 441 samples at 44100 Hz.
    const std::size_t window = static_cast<std::size_t>(capture.sampleRate / 100);
    std::size_t start = 0;
    bool inside = false;
    // Measures the stretch from start to end and adds it to the result. Callers pass the first
    // quiet window as the end.
    auto close = [&](std::size_t end)
    {
        // Leave the fades at both ends out of the measure.
        std::size_t from = start + 2 * window;
        // The sizes are unsigned, so subtracting from a smaller end would wrap round to a huge
        // number.
        std::size_t to = end > 2 * window ? end - 2 * window : end;
        // With two windows cut off each end, a stretch of five windows (50 ms) or less has too
        // little left to measure and is dropped.
        if (to <= from + window)
        {
            return;
        }
        double sum = 0.0;
        int crossings = 0;
        for (std::size_t i = from; i < to; ++i)
        {
            sum += static_cast<double>(capture.left[i]) * capture.left[i];
            // A wave changes sign twice in a cycle, hence the division by 2 below: 882 changes in
            // one second are 441 Hz. Looking at i - 1 stays in range because from is at least two
            // windows in.
            crossings += (capture.left[i - 1] < 0.0f) != (capture.left[i] < 0.0f) ? 1 : 0;
        }
        double seconds = static_cast<double>(to - from) / capture.sampleRate;
        heard.push_back({std::sqrt(sum / static_cast<double>(to - from)), crossings / seconds / 2.0});
    };
    // A stretch is reported when a quiet window follows it, so sound that runs to the end of the
    // capture is not counted.
    for (std::size_t at = 0; at + window <= capture.left.size(); at += window)
    {
        double sum = 0.0;
        for (std::size_t i = at; i < at + window; ++i)
        {
            sum += static_cast<double>(capture.left[i]) * capture.left[i];
        }
        // One hundredth of full scale divides sound from silence.
        bool loud = std::sqrt(sum / static_cast<double>(window)) > 0.01;
        if (loud && !inside)
        {
            start = at;
        }
        else if (!loud && inside)
        {
            close(at);
        }
        inside = loud;
    }
    return heard;
}

// Opens no device by itself: the test has to set OpenAL's environment before the first call to
// Open.
class AudioOutput : public testing_support::WorldFixture
{
};

TEST_F(AudioOutput, AShotIsHeardAtItsSourcesPitchAndVolumeAndASilencedGroupIsNot)
{
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path folder = fs::temp_directory_path() / ("roadsquad-audio-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::path wave = folder / "out.wav";
    fs::path config = folder / "alsoft.conf";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before OpenAL reads it.
    std::ofstream(config) << "[general]\nfrequency=44100\n[wave]\nfile=" << wave.string() << "\n";
    // Overwrites a driver chosen outside, because the test can measure nothing without the wave
    // file.
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", config.c_str(), 1);

    engine::Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/../engine/audio/Resources");
    engine::SoundLibrary::Clear();
    bool opened = engine::AudioDevice::Open();
    // The wave output makes its file when it opens.
    std::string name = opened ? engine::AudioDevice::DeviceName() : std::string("no device");
    // The file itself shows whether the settings took effect. Without it there is nothing to
    // listen to, so the test cleans up after itself and is skipped.
    if (!fs::exists(wave))
    {
        engine::AudioDevice::Close();
        engine::World::Reset();
        fs::remove_all(folder);
        GTEST_SKIP() << "OpenAL chose its output before this test (run it alone to hear it): " << name;
    }

    auto mixer = std::make_unique<engine::AudioMixer>();
    const char* mixerJson =
        R"({"groups": [{"name": "SFX"}], "exposedParameters": [{"name": "SFX Volume", "group": "SFX"}]})";
    const engine::AssetData json = engine::AssetData::Parse(mixerJson).value();
    engine::AssetReader reader = json.Reader("Sounds/Test Mixer");
    mixer->Read(reader);
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = mixer->Groups().front().get();
    engine::AudioClip tone{"Tone", *engine::SoundLibrary::Length("Tone")};

    // The sleep gives the device real time to write the tone and some silence after it, which
    // Stretches needs to tell the shots apart. The 40 frames then move the source's own clock on
    // by about 0.67 s.
    auto playAndWait = [&]
    {
        source->PlayOneShot(tone);
        std::this_thread::sleep_for(std::chrono::milliseconds(650));
        RunFrames(40); // the shot ends in the bookkeeping too
    };
    playAndWait();
    // Changed after the first shot has ended, as a source's pitch and volume also act on shots
    // still sounding.
    source->SetPitch(2.0f);
    source->volume = 0.5f;
    playAndWait();
    mixer->SetFloat("SFX Volume", engine::AudioMixer::MinDecibels);
    playAndWait();
    engine::World::Reset();
    // Closed before the file is read, so that the capture is complete.
    engine::AudioDevice::Close();
    engine::SoundLibrary::Clear();

    std::vector<Heard> heard = Stretches(ReadWave(wave));
    // Removed before the checks, so that a failed ASSERT leaves no files behind.
    fs::remove_all(folder);
    ASSERT_EQ(heard.size(), 2u) << "two shots heard, the silenced third not";
    EXPECT_NEAR(heard[0].frequency, 441.0, 10.0);
    EXPECT_NEAR(heard[1].frequency, 882.0, 20.0) << "the pitch doubles the frequency";
    // Comparing the two shots with each other makes the result independent of the level at which
    // the output writes.
    EXPECT_NEAR(heard[1].rms / heard[0].rms, 0.5, 0.05) << "half the volume, half the level";
}

} // namespace
