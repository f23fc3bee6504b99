// The sound device through OpenAL Soft's silent "null" output, which plays and times sounds like a
// real card: what sources play reaches OpenAL sources at their pitch and audible volume, voices
// come back when sounds end, the pool gives way to new shots, and no device means silence, not
// failure.

#include "engine/audio/AudioDevice.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/WorldFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace
{

// OpenAL reads its drivers once per process: the silent one, unless the caller chose another.
const bool nullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;

// The length comes from the clip's recipe, so the time a source counts matches the sound that is
// made. A name without a recipe gets length 0 here instead of failing.
AudioClip Clip(const char* name)
{
    return AudioClip{name, engine::SoundLibrary::Length(name).value_or(0.0f)};
}

// Each test starts with an open device and one source in a new world. When OpenAL cannot open even
// the silent output, SetUp skips the test before its body runs, so the bodies may rely on a
// non-null source.
class AudioDeviceTest : public testing_support::WorldFixture
{
protected:
    // Belongs to its game object and is not deleted by the fixture. It must not be used once that
    // object is destroyed.
    AudioSource* source = nullptr;

    void SetUp() override
    {
        // The variable is set while the program's statics are initialised, before a test can open
        // OpenAL. A driver already named in the environment stays, since setenv is told not to
        // overwrite.
        ASSERT_TRUE(nullDriver);
        WorldFixture::SetUp();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        if (!AudioDevice::Open())
        {
            GTEST_SKIP() << "OpenAL has no output here, not even its null driver";
        }
        source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    // GoogleTest calls this after a skipped SetUp as well, so Close also has to cope with a device
    // that did not open, or that the test has closed itself.
    void TearDown() override
    {
        WorldFixture::TearDown();
        AudioDevice::Close();
    }
    // Turns seconds into frames of 1/60 s, rounded to the nearest: 0.2 s gives 12 frames and 1.5 s
    // gives 90.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// A plain TEST without the fixture, because the fixture would open a working device first. It
// therefore resets the world itself at both ends.
TEST(AudioDeviceMissing, NoDeviceMeansOneLogLineThenSilenceAndNothingFails)
{
    engine::World::Reset();
    engine::Log::Capture capture;
    EXPECT_FALSE(AudioDevice::Open("Road Squad: no such device"));
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_FALSE(AudioDevice::IsOpen());
    // Suspending needs an open device. Without one the request leaves no trace, so the state still
    // reads as not suspended.
    AudioDevice::SetSuspended(true);
    EXPECT_FALSE(AudioDevice::IsSuspended());

    auto* speaker = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    // The lengths are written by hand, so no recipe has to be found for either sound.
    speaker->clip = AudioClip{"Theme", 1.0f};
    speaker->Play();
    speaker->PlayOneShot(AudioClip{"Shot", 0.5f});
    speaker->SetPitch(2.0f);
    // Six frames of 0.05 s make 0.3 s. At pitch 2 the shot of 0.5 s lasts 0.25 s and has ended,
    // while the theme of 1 s lasts 0.5 s and is still playing.
    for (int i = 0; i < 6; ++i)
    {
        engine::World::Frame(0.05f);
    }
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_TRUE(speaker->OneShots().empty()) << "the shot ended on time, unheard";
    EXPECT_EQ(AudioDevice::VoicesInUse(), 0);
    AudioDevice::Close();
    engine::World::Reset();
}

TEST_F(AudioDeviceTest, AShotReachesOpenAlAtTheSourcesPitchAndVolumeThroughItsMixerGroup)
{
    auto mixer = std::make_unique<engine::AudioMixer>();
    const char* mixerJson = R"({"groups": [{"name": "SFX"}],
        "exposedParameters": [{"name": "SFX Volume", "group": "SFX", "value": -6}]})";
    const engine::AssetData json = engine::AssetData::Parse(mixerJson).value();
    engine::AssetReader reader = json.Reader("Sounds/Test Mixer");
    mixer->Read(reader);
    source->outputAudioMixerGroup = mixer->Groups().front().get();
    source->volume = 0.5f;

    source->PlayOneShot(Clip("Rifle Shot"), 0.8f);
    std::vector<AudioDevice::VoiceReport> voices = AudioDevice::Report();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "Rifle Shot");
    EXPECT_EQ(voices[0].owner, source);
    EXPECT_TRUE(voices[0].playing);
    EXPECT_FALSE(voices[0].looping);
    // Source volume 0.5, times the group's -6 dB, which is 10^(-6/20) = 0.5012, times the shot's
    // own scale 0.8: about 0.2005.
    EXPECT_NEAR(voices[0].gain, 0.5f * 0.5012f * 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(voices[0].pitch, 1.0f);

    // The new pitch is expected in OpenAL at once, with no frame run between. The mixer's change
    // below is given one frame to reach the voice.
    source->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(AudioDevice::Report()[0].pitch, 1.5f) << "the pitch of the source is every sound's";
    mixer->SetFloat("SFX Volume", engine::AudioMixer::MinDecibels);
    RunFrames(1);
    EXPECT_EQ(AudioDevice::Report()[0].gain, 0.0f) << "a silenced group is silent";

    // The rifle shot is 0.18 s long and at pitch 1.5 takes 0.12 s, so 12 more frames are enough to
    // end it and free its voice.
    Seconds(0.2f);
    EXPECT_TRUE(source->OneShots().empty());
    EXPECT_EQ(AudioDevice::VoicesInUse(), 0) << "the voice comes back when the sound ends";
}

TEST_F(AudioDeviceTest, ALoopingClipHoldsItsVoiceThroughPausesUntilStoppedOrItsSourceGoes)
{
    source->clip = Clip("Coin Pickup");
    source->loop = true;
    source->Play();
    Seconds(1.0f);
    std::vector<AudioDevice::VoiceReport> voices = AudioDevice::Report();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].looping);
    EXPECT_TRUE(voices[0].playing);

    // Pause, UnPause and Stop are each checked without running a frame, so they have to act on the
    // voice directly. A paused clip keeps its voice; a stopped one gives it back.
    source->Pause();
    EXPECT_TRUE(AudioDevice::Report()[0].paused);
    source->UnPause();
    EXPECT_TRUE(AudioDevice::Report()[0].playing);
    source->Stop();
    EXPECT_EQ(AudioDevice::VoicesInUse(), 0);

    // The clip and the shot hold one voice each. Destroying the object must return both, and from
    // then on source dangles, so the last check asks the device alone.
    source->Play();
    source->PlayOneShot(Clip("Explosion"));
    EXPECT_EQ(AudioDevice::VoicesInUse(), 2);
    engine::World::DestroyImmediate(&source->GetGameObject());
    EXPECT_EQ(AudioDevice::VoicesInUse(), 0);
}

TEST_F(AudioDeviceTest, WhenEveryVoiceIsBusyTheOldestShotGivesWayAndLoopsKeepTheirs)
{
    source->clip = Clip("Menu Soundtrack");
    source->loop = true;
    source->Play();
    // The loop and these shots want VoiceCount + 4 voices between them, so four of the shots have
    // to lose theirs.
    for (int i = 0; i < AudioDevice::VoiceCount + 3; ++i)
    {
        source->PlayOneShot(Clip("Explosion"));
    }
    EXPECT_EQ(AudioDevice::VoicesInUse(), AudioDevice::VoiceCount);
    // Losing a voice does not end a shot for its source: the list still holds all of them until
    // their time is up.
    EXPECT_EQ(source->OneShots().size(), static_cast<std::size_t>(AudioDevice::VoiceCount + 3));
    int loops = 0;
    for (const AudioDevice::VoiceReport& voice : AudioDevice::Report())
    {
        loops += voice.looping ? 1 : 0;
    }
    EXPECT_EQ(loops, 1);
    // Long enough for the explosions to run out, which leaves the loop's voice as the one in use.
    Seconds(1.5f);
    EXPECT_EQ(AudioDevice::VoicesInUse(), 1);
}

TEST_F(AudioDeviceTest, SuspendingSilencesTheListenerAndLeavesTheSourcesAsTheyAre)
{
    source->clip = Clip("Coin Pickup");
    source->loop = true;
    source->Play();
    AudioDevice::SetSuspended(true);
    EXPECT_EQ(AudioDevice::ListenerGain(), 0.0f);
    // The voice keeps its full gain of 1, so resuming has just the listener's gain to restore and
    // no source to update.
    EXPECT_EQ(AudioDevice::Report()[0].gain, 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    AudioDevice::SetSuspended(false);
    EXPECT_EQ(AudioDevice::ListenerGain(), 1.0f);
}

TEST_F(AudioDeviceTest, AClipWithoutARecipeIsReportedOnceAndPlaysOnUnheard)
{
    engine::Log::Capture capture;
    source->PlayOneShot(AudioClip{"No Such Clip", 0.5f});
    // The same unknown name a second time must not log a second error. Both shots still count
    // their 0.5 s in the source, though neither gets a voice.
    source->PlayOneShot(AudioClip{"No Such Clip", 0.5f});
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("Sounds/Clips/No Such Clip"));
    EXPECT_EQ(AudioDevice::VoicesInUse(), 0);
    EXPECT_EQ(source->OneShots().size(), 2u);
}

TEST_F(AudioDeviceTest, TheClipMakerReadsTheRecipesOfTheWorldThatStartedItEvenAfterThatWorldMovesOn)
{
    // Lengths already known from earlier tests would let the final check pass without the clip
    // maker having done anything.
    engine::SoundLibrary::Clear();
    const std::string recipe =
        R"({"type": "SoundRecipe", "layers": [{"wave": "sine", "length": 0.05, "frequency": 440}]})";
    const std::map<std::string, std::string, std::less<>> recipes = {{"Sounds/Clips/Beep A", recipe},
                                                                     {"Sounds/Clips/Beep B", recipe}};
    // Replaces the asset root chosen in SetUp with two recipes held in memory. The test plays just
    // the first; the second is there for the clip maker to find by itself.
    engine::Assets::UseSource(std::make_shared<engine::MemoryAssetSource>(recipes));
    // The first sound starts the clip maker; then the world turns to a tree without these recipes.
    source->PlayOneShot(Clip("Beep A"));
    engine::Assets::SetRoot(ROADSQUAD_TEST_DATA_DIR "/Resources");
    AudioDevice::Close(); // waits for the clip maker

    EXPECT_TRUE(engine::SoundLibrary::Length("Beep B")) << "made from the source of the world that played";
    // The library outlives the world, so the beeps are removed before another test in this process
    // can see them.
    engine::SoundLibrary::Clear();
}

TEST_F(AudioDeviceTest, AVoiceFromAClosedDeviceNeverNamesOneOfTheNextDevice)
{
    source->clip = Clip("Coin Pickup");
    source->loop = true;
    source->Play();
    // Closed while the source is still playing, so the source may be left with a voice of the old
    // device.
    AudioDevice::Close();
    ASSERT_TRUE(AudioDevice::Open());
    auto* other = engine::GameObject::Create("Other")->AddComponent<AudioSource>();
    other->clip = Clip("Coin Pickup");
    other->loop = true;
    other->Play();
    // Stopping the first source must not touch the voice that the new device gave to the other
    // one, even if both devices number their voices alike.
    source->Stop();
    ASSERT_EQ(AudioDevice::VoicesInUse(), 1);
    EXPECT_EQ(AudioDevice::Report()[0].owner, other);
}

TEST_F(AudioDeviceTest, AClipAlreadyPlayingWhenTheDeviceOpensIsPickedUpWhereItIs)
{
    // Undoes the opening done in SetUp, so that the clip starts and runs for a second with no
    // device at all.
    AudioDevice::Close();
    source->clip = Clip("Menu Soundtrack");
    source->loop = true;
    source->Play();
    Seconds(1.0f);
    ASSERT_TRUE(AudioDevice::Open());
    // The running source gets one frame to claim a voice on the device that has just opened.
    RunFrames(1);
    ASSERT_EQ(AudioDevice::VoicesInUse(), 1);
    EXPECT_TRUE(AudioDevice::Report()[0].looping);
}

} // namespace
