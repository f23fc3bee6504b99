// The audio facade without a sound device: sources know what sounds and for how long (real time
// scaled by the shared pitch), and a mixer finds its groups by path and silences them through its
// exposed volumes.

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioMixerGroup;
using engine::AudioSource;

// The length of a test frame in seconds. Lengths and waits below are chosen so that sounds end
// between frames or well before a check, not exactly on it.
constexpr float Step = 0.1f;

// No device is opened here, so what is tested is the source's own account of time.
class AudioSourceTest : public testing_support::WorldFixture
{
protected:
    AudioSource* source = nullptr;

    void SetUp() override
    {
        WorldFixture::SetUp();
        source = engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }

    // Rounds instead of cutting off, since a float quotient such as 0.3 / 0.1 may land just under
    // 3 and would lose a frame.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds / Step)), Step); }
};

TEST_F(AudioSourceTest, OneShotsLastTheirLengthOverThePitchWhichTheSourceSharesWithAllOfThem)
{
    source->PlayOneShot(AudioClip{"Shot", 1.0f});
    Seconds(0.5f);
    source->SetPitch(2.0f); // the second half of "Shot" now takes 0.25 s
    source->PlayOneShot(AudioClip{"Hit", 1.0f});
    // After 0.2 s at pitch 2 "Shot" has played 0.5 + 0.4 = 0.9 of its 1.0 s and "Hit" 0.4, so both
    // are still listed.
    Seconds(0.2f);
    ASSERT_EQ(source->OneShots().size(), 2u);
    // Another 0.1 s takes "Shot" past its end and "Hit" to 0.6. The remaining 0.4 of "Hit" needs
    // 0.2 s, which the last wait of 0.3 s covers.
    Seconds(0.1f);
    ASSERT_EQ(source->OneShots().size(), 1u);
    EXPECT_EQ(source->OneShots().front().clip.name, "Hit");
    Seconds(0.3f);
    EXPECT_TRUE(source->OneShots().empty());
}

TEST_F(AudioSourceTest, ThePausedGameDoesNotPauseSounds)
{
    source->clip = AudioClip{"Theme", 1.0f};
    source->Play();
    // A time scale of 0 stops game time, yet the position must still advance by the full 0.5 s.
    // The next 0.6 s bring it to 1.1 s, past the end of the clip.
    engine::Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    Seconds(0.6f);
    EXPECT_FALSE(source->IsPlaying()) << "a clip that does not loop ends";
}

TEST_F(AudioSourceTest, ALoopingClipWrapsRoundUntilStoppedAndPlayRestartsIt)
{
    source->clip = AudioClip{"Theme", 1.0f};
    source->loop = true;
    source->Play();
    // Two and a half rounds of a 1 s clip leave the position at 0.5. It is compared with a
    // tolerance because it is the sum of 25 inexact steps.
    Seconds(2.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-4f);
    // Play on a clip that is already playing starts it from exactly 0 instead of being ignored.
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ADeactivatedSourceFallsSilentAndPlaysNothingUntilActiveAgain)
{
    // No frame is run in this test and the clip is long, so the silence can come from the
    // deactivation alone.
    source->clip = AudioClip{"Theme", 10.0f};
    source->Play();
    source->PlayOneShot(AudioClip{"Shot", 1.0f});
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->OneShots().empty());
    // Play on an inactive source has no effect, and leaves nothing marked as playing.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// --- Mixer -------------------------------------------------------------------------------------------

constexpr const char* MixerJson = R"({
  "type": "AudioMixer",
  "groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master"}, {"name": "UI", "parent": "SFX"},
             {"name": "SFX UI", "parent": "Master"}, {"name": "Music", "parent": "Master"}],
  "exposedParameters": [{"name": "SFX Volume", "group": "SFX", "value": 0},
                        {"name": "Master Volume", "group": "Master", "value": 0}]
})";

// Reads the groups through an AssetReader, as for an asset at the path given here. Problems in the
// data are logged with that path, which the test of the unknown parent looks for.
std::unique_ptr<AudioMixer> MakeMixer(const char* json)
{
    auto mixer = std::make_unique<AudioMixer>();
    const engine::AssetData parsed = engine::AssetData::Parse(json).value();
    engine::AssetReader reader = parsed.Reader("Sounds/Test Mixer");
    mixer->Read(reader);
    return mixer;
}

// A path to search for and the full paths of the groups it should find, in the order of the JSON.
struct MatchCase
{
    const char* subPath;
    std::vector<std::string> paths;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MatchCase. Failures then show the searched path instead of raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << c.subPath;
}

class AudioMixerMatching : public testing::TestWithParam<MatchCase>
{
};

TEST_P(AudioMixerMatching, GroupsMatchWholeNamesOfTheirPathInAuthoredOrder)
{
    std::unique_ptr<AudioMixer> mixer = MakeMixer(MixerJson);
    std::vector<std::string> paths;
    for (const AudioMixerGroup* group : mixer->FindMatchingGroups(GetParam().subPath))
    {
        paths.push_back(group->path);
    }
    // Comparing the vectors checks the order as well as the set of groups.
    EXPECT_EQ(paths, GetParam().paths);
}

// "SFX" finds its child too, because the name is part of the child's path, but not "SFX UI", which
// is a different name. "FX" is merely a piece of a name and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    SubPaths, AudioMixerMatching,
    testing::Values(MatchCase{"SFX", {"Master/SFX", "Master/SFX/UI"}}, MatchCase{"UI", {"Master/SFX/UI"}},
                    MatchCase{"SFX/UI", {"Master/SFX/UI"}}, MatchCase{"SFX UI", {"Master/SFX UI"}},
                    MatchCase{"FX", {}},
                    MatchCase{"Master",
                              {"Master", "Master/SFX", "Master/SFX/UI", "Master/SFX UI", "Master/Music"}}));

TEST(AudioMixer, AnExposedVolumeScalesItsGroupAndEverythingBelowAndSilencesThemAtTheBottom)
{
    std::unique_ptr<AudioMixer> mixer = MakeMixer(MixerJson);
    const AudioMixerGroup& ui = *mixer->FindMatchingGroups("SFX/UI").front();
    const AudioMixerGroup& music = *mixer->FindMatchingGroups("Music").front();

    ASSERT_TRUE(mixer->SetFloat("SFX Volume", -6.0f));
    ASSERT_TRUE(mixer->SetFloat("Master Volume", -6.0f));
    // Decibels along the path add up: -6 and -6 give -12, a factor of 10^(-12/20) = 0.2512. Music
    // lies under Master alone and gets 0.5012.
    EXPECT_NEAR(mixer->Gain(ui), 0.2512f, 1e-3f) << "-12 dB through SFX and Master";
    EXPECT_NEAR(mixer->Gain(music), 0.5012f, 1e-3f);

    // Values below the range are clamped to MinDecibels, and there the gain is exactly 0 instead
    // of a very small factor. Music is outside SFX and stays audible.
    ASSERT_TRUE(mixer->SetFloat("SFX Volume", -200.0f));
    float decibels = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("SFX Volume", decibels));
    EXPECT_EQ(decibels, AudioMixer::MinDecibels);
    EXPECT_EQ(mixer->Gain(ui), 0.0f);
    EXPECT_GT(mixer->Gain(music), 0.0f);
    // A name that is not exposed is refused with false.
    EXPECT_FALSE(mixer->SetFloat("Voice Volume", 0.0f));
}

TEST(AudioMixer, AGroupWithAnUnknownParentIsReportedAndPutAtTheTop)
{
    engine::Log::Capture capture;
    // The parent "SFX" is not among the groups. The group is kept with its bare name as its path,
    // so a mistake in the data does not lose it.
    std::unique_ptr<AudioMixer> mixer =
        MakeMixer(R"({"type": "AudioMixer", "groups": [{"name": "UI", "parent": "SFX"}]})");
    ASSERT_EQ(mixer->Groups().size(), 1u);
    EXPECT_EQ(mixer->Groups().front()->path, "UI");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Sounds/Test Mixer"));
}

TEST_F(AudioSourceTest, WhatTheListenerGetsFollowsTheSourcesGroupAndMute)
{
    std::unique_ptr<AudioMixer> mixer = MakeMixer(MixerJson);
    source->volume = 0.5f;
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("UI").front();
    // The search finds Master/SFX/UI, whose exposed volumes are both at 0 dB, so the source's own
    // 0.5 passes unchanged.
    EXPECT_FLOAT_EQ(source->AudibleVolume(), 0.5f);
    mixer->SetFloat("SFX Volume", AudioMixer::MinDecibels);
    EXPECT_EQ(source->AudibleVolume(), 0.0f);
    // Brought back to 0 dB first, so that mute is the one reason left for silence.
    mixer->SetFloat("SFX Volume", 0.0f);
    source->mute = true;
    EXPECT_EQ(source->AudibleVolume(), 0.0f);
}

} // namespace
