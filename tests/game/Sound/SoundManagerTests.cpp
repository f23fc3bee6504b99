// The sound layer with the game's own mixer and settings: music by game state, the end-of-battle
// jingles, the mute switches, the routing of the three sources, and effect pitches drawn from the
// shared random stream.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/SFX/AudioMixer.h"
#include "Scripts/Game/SFX/SFX.h"
#include "Scripts/Game/SFX/SFXIndependent.h"
#include "Scripts/Game/SFX/SFXSettings.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::AudioSource;
using game::GameState;
using game::GameStateManager;
using game::SoundManager;
using testing_support::PrintTo;

// Fixture for the tests that need the sound layer running. Init runs after the base SetUp, and the
// two ASSERTs protect the helpers below, which dereference without checking: a fatal failure in
// SetUp makes GoogleTest skip the test body.
class Sound : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SoundManager::Init();
        ASSERT_NE(SoundManager::Settings(), nullptr);
        ASSERT_NE(SoundManager::MainMixer(), nullptr);
    }

    static const game::SFXSettings& Settings() { return *SoundManager::Settings(); }
    static AudioSource& Music() { return *SoundManager::MusicSource(); }
    static AudioSource& UI() { return *SoundManager::UISfxSource(); }
    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame instead of cutting down, so 0.1 s gives 6 frames and 2 s gives 120.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(Sound, TheSourcesLiveUnderThePersistentSoundsObjectRoutedToTheirGroups)
{
    engine::GameObject* sounds = engine::GameObject::Find("Sounds");
    ASSERT_NE(sounds, nullptr);
    // The parent must outlive scene loads, since the three sources hang under it and would go with
    // it.
    EXPECT_TRUE(sounds->SurvivesSceneLoads());
    EXPECT_EQ(&SoundManager::GameplaySfxSource()->GetTransform().Parent()->GetGameObject(), sounds);
    EXPECT_EQ(SoundManager::GameplaySfxSource()->GetGameObject().name, "Gameplay SFX");
    EXPECT_EQ(SoundManager::GameplaySfxSource()->outputAudioMixerGroup->path, "Master/SFX/Gameplay");
    EXPECT_EQ(UI().GetGameObject().name, "UI SFX");
    EXPECT_EQ(UI().outputAudioMixerGroup->path, "Master/SFX/UI");
    EXPECT_EQ(Music().GetGameObject().name, "Music");
    EXPECT_EQ(Music().outputAudioMixerGroup->path, "Master/Music");
    EXPECT_TRUE(Music().loop);
}

TEST_F(Sound, EnteringABattleRestartsTheBattleSoundtrackAndTheMenuBringsItsOwnBack)
{
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_EQ(Music().clip, Settings().MenuSoundtrack());
    EXPECT_TRUE(Music().IsPlaying());
    // Moves the playback time away from zero, so that the zero expected after the next switch
    // proves a restart from the beginning.
    Seconds(2.0f);

    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_EQ(Music().clip, Settings().GameplaySoundtrack());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Music().Time(), 0.0f);
    Seconds(2.0f);

    GameStateManager::SetCurrentState(GameState::Game);
    // The 120 frames add up in floating point, hence the tolerance. A restart would read 0 here.
    EXPECT_NEAR(Music().Time(), 2.0f, 1e-3f) << "the same state again does not restart the music";

    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_EQ(Music().clip, Settings().MenuSoundtrack());
    EXPECT_EQ(Music().Time(), 0.0f);
}

struct EndCase
{
    const char* name;
    GameState state;
    // Picks the expected clip out of the settings. std::function can hold a pointer to a const
    // member function and calls it on the settings passed in, so each case just names the getter.
    std::function<const engine::AudioClip&(const game::SFXSettings&)> jingle;
};

class SoundAtTheEnd : public Sound, public testing::WithParamInterface<EndCase>
{
};

// The state change alone must do three things: stop the music, set the interface source's pitch
// back to 1, and start exactly one sound on that source.
TEST_P(SoundAtTheEnd, TheEndOfABattleSilencesTheMusicAndPlaysItsJingleAtPitchOne)
{
    GameStateManager::SetCurrentState(GameState::Game);
    SoundManager::ButtonClick(); // leaves the interface source at a random pitch
    // Gives the click time to run out, so that the single one-shot counted below is the jingle.
    Seconds(1.0f);
    GameStateManager::SetCurrentState(GetParam().state);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(UI().Pitch(), 1.0f);
    ASSERT_EQ(UI().OneShots().size(), 1u);
    EXPECT_EQ(UI().OneShots().front().clip, GetParam().jingle(Settings()));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SoundAtTheEnd,
                         testing::Values(EndCase{"Won", GameState::LevelComplete, &game::SFXSettings::Win},
                                         EndCase{"Lost", GameState::LevelFailed, &game::SFXSettings::Lose}),
                         [](const testing::TestParamInfo<EndCase>& test)
                         { return std::string(test.param.name); });

struct MuteCase
{
    const char* name;
    void (*toggle)(bool);
    // The mixer parameter the switch drives; it must read OffDecibels while the switch is off.
    std::string_view parameter;
    bool musicSilenced;
    bool effectsSilenced;
};

class SoundMuting : public Sound, public testing::WithParamInterface<MuteCase>
{
};

// The switch goes off before the battle state is entered, which shows that muting works through
// the mixer's volume and does not keep the music from starting. Unmuting therefore needs no
// restart.
TEST_P(SoundMuting, ASwitchedOffVolumeSilencesItsSourcesWhileTheyGoOnPlaying)
{
    GetParam().toggle(false);
    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_TRUE(Music().IsPlaying()) << "the music switches and starts, unheard";
    float decibels = 0.0f;
    ASSERT_TRUE(SoundManager::MainMixer()->GetFloat(GetParam().parameter, decibels));
    EXPECT_EQ(decibels, SoundManager::OffDecibels);
    // Comparing the silence with the flag checks both directions: with only the music off, the two
    // effects sources must still be audible, and the other way round.
    EXPECT_EQ(Music().AudibleVolume() == 0.0f, GetParam().musicSilenced);
    EXPECT_EQ(UI().AudibleVolume() == 0.0f, GetParam().effectsSilenced);
    EXPECT_EQ(SoundManager::GameplaySfxSource()->AudibleVolume() == 0.0f, GetParam().effectsSilenced);

    GetParam().toggle(true);
    // Both kinds return to full volume, whichever of them was switched off, so neither switch
    // leaves a trace on the other.
    EXPECT_EQ(Music().AudibleVolume(), 1.0f);
    EXPECT_EQ(UI().AudibleVolume(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundMuting,
                         testing::Values(MuteCase{"Music", &SoundManager::ToggleMusic,
                                                  SoundManager::MusicVolumeParameter, true, false},
                                         MuteCase{"Effects", &SoundManager::ToggleSfx,
                                                  SoundManager::SfxVolumeParameter, false, true}),
                         [](const testing::TestParamInfo<MuteCase>& test)
                         { return std::string(test.param.name); });

// --- Effects -----------------------------------------------------------------------------------------

std::vector<float> PitchesOfTwentyEffects(std::uint32_t seed)
{
    // Seeding on entry makes the list depend on the seed alone, whatever was drawn from the shared
    // stream before.
    engine::Random::Shared().SetSeed(seed);
    game::SFX effect;
    effect.clip = engine::AudioClip{"Zombie Hit", 0.4f};
    effect.minPitch = 0.9f;
    effect.maxPitch = 1.1f;
    std::vector<float> pitches;
    for (int i = 0; i < 20; ++i)
    {
        effect.Play();
        // The pitch is read straight after each Play because all the effects share one source, and
        // the next Play overwrites it.
        pitches.push_back(SoundManager::GameplaySfxSource()->Pitch());
    }
    return pitches;
}

TEST_F(Sound, EffectPitchesStayInTheirRangeAndFollowTheSeedOfTheSharedStream)
{
    std::vector<float> first = PitchesOfTwentyEffects(77);
    for (float pitch : first)
    {
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
    }
    // The same seed must repeat all twenty pitches exactly, and a neighbouring seed must give
    // another list. That ties the pitches to the shared stream and rules out a fixed pitch or a
    // generator of their own.
    EXPECT_EQ(PitchesOfTwentyEffects(77), first);
    EXPECT_NE(PitchesOfTwentyEffects(78), first);

    engine::Random::Shared().SetSeed(77);
    // A second stream with the same seed foretells the draw. The click's pitch has to be the first
    // number taken from the shared stream, so an extra draw before it would break the match.
    engine::Random expected(77);
    SoundManager::ButtonClick();
    EXPECT_EQ(UI().Pitch(), expected.Range(Settings().SfxMinPitch(), Settings().SfxMaxPitch()));
}

TEST_F(Sound, TwoEffectsInQuickSuccessionSoundTogetherAtTheSecondOnesPitch)
{
    game::SFX low;
    low.clip = engine::AudioClip{"Explosion", 1.0f};
    // Equal bounds leave the random range a single value, so the pitch is known without seeding.
    low.minPitch = low.maxPitch = 0.8f;
    game::SFX high;
    high.clip = engine::AudioClip{"Shot", 1.0f};
    high.minPitch = high.maxPitch = 1.2f;
    low.Play();
    // Six frames are far less than the one-second clip, so the first sound is still playing when
    // the second starts.
    Seconds(0.1f);
    high.Play();
    AudioSource& gameplay = *SoundManager::GameplaySfxSource();
    EXPECT_EQ(gameplay.OneShots().size(), 2u);
    // Pitch belongs to the source and not to the single one-shot, so the later effect's 1.2
    // replaces the 0.8 for both sounds.
    EXPECT_FLOAT_EQ(gameplay.Pitch(), 1.2f);
}

TEST_F(Sound, AnIndependentEffectPlaysOnItsOwnSourceOnly)
{
    auto* own = engine::GameObject::Create("Rifle")->AddComponent<AudioSource>();
    game::SFXIndependent shot;
    shot.clip = engine::AudioClip{"Rifle Shot", 0.3f};
    shot.minPitch = shot.maxPitch = 1.1f;
    shot.SetAudioSource(own);
    shot.Play();
    EXPECT_EQ(own->OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(own->Pitch(), 1.1f);
    // The shared gameplay source must stay untouched, with nothing playing and its pitch still at
    // 1, although the effect itself ran at 1.1.
    EXPECT_TRUE(SoundManager::GameplaySfxSource()->OneShots().empty());
    EXPECT_EQ(SoundManager::GameplaySfxSource()->Pitch(), 1.0f);
}

// --- Authored sounds ---------------------------------------------------------------------------------

struct ReadCase
{
    const char* name;
    const char* json;
    engine::AudioClip clip;
    float minPitch;
    float maxPitch;
    // Whether an error naming the record and its "sfx" field is logged. Read returns true in
    // either case, so the log is what tells a bad record apart.
    bool error;
};

class EmbeddedSound : public testing::TestWithParam<ReadCase>
{
};

TEST_P(EmbeddedSound, AnEmbeddedSoundReadsItsClipInEitherFormAndReportsABadOne)
{
    engine::Log::Capture capture;
    const engine::AssetData record = engine::AssetData::Parse(GetParam().json).value();
    engine::AssetReader reader = record.Reader("Abilities Settings/Test Ability");
    game::SFX sound;
    // A recognisable clip is put in beforehand, to tell a clip that was read from one that was
    // left alone. The pitches are not preset, so the 0.8 and 1.2 expected in several cases are the
    // values a fresh SFX starts with.
    sound.clip = engine::AudioClip{"Before", 1.0f};
    ASSERT_TRUE(game::SFX::Read(reader, "sfx", sound));
    EXPECT_EQ(sound.clip, GetParam().clip);
    EXPECT_EQ(sound.minPitch, GetParam().minPitch);
    EXPECT_EQ(sound.maxPitch, GetParam().maxPitch);
    EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "Abilities Settings/Test Ability: sfx"),
              GetParam().error);
}

// A bad part is dropped without losing the good one. A negative length or a missing name rejects
// the whole clip, so "Before" stays with its length of 1. Pitches of 0 and 5 are both refused and
// the defaults kept, yet the clip "Blast" is still taken. A clip given by name alone has length 0.
INSTANTIATE_TEST_SUITE_P(
    Records, EmbeddedSound,
    testing::Values(
        ReadCase{"ClipByName", R"({"sfx": {"clip": "Blast"}})", {"Blast", 0.0f}, 0.8f, 1.2f, false},
        ReadCase{"ClipWithLength",
                 R"({"sfx": {"clip": {"name": "Blast", "length": 1.5}, "minPitch": 0.5, "maxPitch": 2}})",
                 {"Blast", 1.5f},
                 0.5f,
                 2.0f,
                 false},
        ReadCase{"NegativeLength",
                 R"({"sfx": {"clip": {"name": "Blast", "length": -1}}})",
                 {"Before", 1.0f},
                 0.8f,
                 1.2f,
                 true},
        ReadCase{"NoName", R"({"sfx": {"clip": {"length": 1}}})", {"Before", 1.0f}, 0.8f, 1.2f, true},
        ReadCase{"UnplayablePitches",
                 R"({"sfx": {"clip": "Blast", "minPitch": 0, "maxPitch": 5}})",
                 {"Blast", 0.0f},
                 0.8f,
                 1.2f,
                 true}),
    [](const testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.name); });

} // namespace
