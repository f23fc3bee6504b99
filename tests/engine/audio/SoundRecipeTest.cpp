// Sounds made from recipes: their length and loudness, that a wave is the wave asked for, that
// filters filter, that the same recipe makes the same samples, and that malformed recipes are
// reported by path and field without bringing anything down. Also every recipe of the game's tree.

#include "engine/audio/SoundRecipe.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::SoundRecipe;
using engine::SynthesizedSound;
using testing_support::PrintTo;

// Reads a recipe from JSON text without an asset file. The path is what error messages name, and
// the result is empty when the recipe has nothing usable. The text has to be valid JSON, even
// where the recipe in it is broken.
std::optional<SoundRecipe> Parse(const std::string& json, std::string_view path = "Sounds/Clips/Test")
{
    return SoundRecipe::Parse(engine::AssetData::Parse(json).value().Reader(path));
}

// The root mean square of the samples, with full scale as 1. Needs at least one sample, as it
// divides by their number.
double Rms(const SynthesizedSound& sound)
{
    double sum = 0.0;
    for (std::int16_t sample : sound.samples)
    {
        sum += static_cast<double>(sample) * static_cast<double>(sample);
    }
    return std::sqrt(sum / static_cast<double>(sound.samples.size())) / 32767.0;
}

// A well-formed recipe with the length in seconds and the peak it should produce. The name becomes
// part of the test's name, so it may hold just letters and digits.
struct ShapeCase
{
    const char* name;
    const char* json;
    float length;
    float peak; // below 0: not checked
};

class SoundRecipeShape : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(SoundRecipeShape, MakesTheLengthItReportsAtItsPeak)
{
    engine::Log::Capture capture;
    std::optional<SoundRecipe> recipe = Parse(GetParam().json);
    ASSERT_TRUE(recipe);
    // Without this a recipe that lost a layer to an error could still pass on length and peak.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_NEAR(recipe->Length(), GetParam().length, 1e-4f);
    SynthesizedSound sound = recipe->Synthesize();
    EXPECT_FLOAT_EQ(sound.Length(), recipe->Length()) << "the clip plays as long as it says";
    if (GetParam().peak >= 0.0f)
    {
        EXPECT_NEAR(sound.Peak(), GetParam().peak, 1e-3f);
    }
}

// The late layer ends at 0.25 + 0.5 = 0.75 s. In the sequence a step lasts 60 / 120 / 4 = 0.125 s;
// its four steps, with the bar line taking no time, played twice make 1 s. The loop's layer would
// run to 1.5 s, but the fixed length keeps the sound at 1 s.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundRecipeShape,
    testing::Values(
        ShapeCase{"OneLayerNormalised",
                  R"({"peak": 0.5, "layers": [{"wave": "sine", "length": 0.5, "frequency": 440}]})", 0.5f,
                  0.5f},
        ShapeCase{"LateLayerSetsTheEnd",
                  R"({"peak": 0.8, "layers": [{"wave": "noise", "length": 0.2},
                      {"wave": "saw", "start": 0.25, "length": 0.5, "frequency": 220, "frequencyEnd": 55}]})",
                  0.75f, 0.8f},
        ShapeCase{"LoudLayersClipAtFullScale",
                  R"({"layers": [{"wave": "square", "length": 0.1, "frequency": 100, "volume": 3}]})", 0.1f,
                  1.0f},
        ShapeCase{"SequenceStepsAndRepeats",
                  R"({"sequences": [{"tempo": 120, "stepsPerBeat": 4, "repeat": 2, "wave": "square",
                      "notes": "C4 - | . x"}]})",
                  1.0f, -1.0f},
        ShapeCase{"FixedLengthLoopWrapsItsTails",
                  R"({"length": 1.0, "loop": true, "peak": 0.9, "sampleRate": 8000,
                      "layers": [{"wave": "triangle", "start": 0.5, "length": 1.0, "frequency": 300}]})",
                  1.0f, 0.9f}),
    [](const testing::TestParamInfo<ShapeCase>& test) { return std::string(test.param.name); });

TEST(SoundRecipe, ASineHasTheFrequencyItNamesAndANoteNameItsPitch)
{
    // Counts changes of sign between neighbouring samples, two for each cycle of a sine.
    auto crossings = [](const SynthesizedSound& sound)
    {
        int count = 0;
        for (std::size_t i = 1; i < sound.samples.size(); ++i)
        {
            count += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0) ? 1 : 0;
        }
        return count;
    };
    // Attack and release are 0, so no fade weakens the ends of the wave and the whole second can
    // be counted.
    SynthesizedSound hertz =
        Parse(R"({"layers": [{"wave": "sine", "length": 1.0, "frequency": 441, "attack": 0, "release": 0}]})")
            ->Synthesize();
    // 441 cycles in one second change sign 882 times; the tolerance of 2 allows for the ends of
    // the sound.
    EXPECT_NEAR(crossings(hertz), 882, 2);
    // At tempo 60 with one step to the beat, the single note lasts exactly one second, so the
    // count is again twice the frequency.
    SynthesizedSound a5 =
        Parse(R"({"sequences": [{"tempo": 60, "stepsPerBeat": 1, "wave": "sine", "attack": 0, "release": 0,
                  "notes": "A5"}]})")
            ->Synthesize();
    EXPECT_NEAR(crossings(a5), 1760, 2) << "A5 is 880 Hz";
}

TEST(SoundRecipe, ALowPassTakesTheHighsOutAndAHighPassTheLows)
{
    // The filter text is spliced into the layer's object, which is why it begins with a comma. The
    // recipe names no peak, since scaling to a peak would hide the loss of level that is being
    // measured.
    auto level = [](const char* filter)
    {
        return Rms(Parse(std::string(R"({"layers": [{"wave": "square", "length": 0.5, "frequency": 4000)") +
                         filter + "}]}")
                       ->Synthesize());
    };
    double plain = level("");
    // A 4000 Hz square wave has its energy at 4000 Hz and above. A cutoff of 300 Hz therefore
    // takes nearly all of it away as a low-pass and nearly none as a high-pass.
    EXPECT_LT(level(R"(, "filter": {"type": "lowpass", "cutoff": 300})"), plain * 0.2);
    EXPECT_GT(level(R"(, "filter": {"type": "highpass", "cutoff": 300})"), plain * 0.8);
}

TEST(SoundRecipe, TheSameRecipeMakesTheSameSamplesAndTheSeedChangesTheNoise)
{
    const char* recipe = R"({"seed": 5, "layers": [{"wave": "noise", "length": 0.2}]})";
    // The recipe is parsed and synthesised afresh on both sides, so equal samples cannot come from
    // a shared result. This also means the noise depends on the seed and not on the time or on
    // earlier sounds.
    EXPECT_EQ(Parse(recipe)->Synthesize().samples, Parse(recipe)->Synthesize().samples);
    EXPECT_NE(Parse(recipe)->Synthesize().samples,
              Parse(R"({"seed": 6, "layers": [{"wave": "noise", "length": 0.2}]})")->Synthesize().samples);
}

// A recipe with one mistake, a piece of the message it should cause, and whether something
// playable is left.
struct BrokenCase
{
    const char* name;
    const char* json;
    const char* error;
    // True when Parse should still return a recipe, made of the parts that are sound.
    bool usable;
};

// A world per case: each problem line is logged once per world.
class SoundRecipeBroken : public testing_support::WorldFixture, public testing::WithParamInterface<BrokenCase>
{
};

// The path and the detail are looked for separately, so the wording between them may change
// freely. What survives must also yield samples, not just parse.
TEST_P(SoundRecipeBroken, IsReportedByPathAndFieldAndKeepsWhatCanBeUsed)
{
    engine::Log::Capture capture;
    std::optional<SoundRecipe> recipe = Parse(GetParam().json, "Sounds/Clips/Broken");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Sounds/Clips/Broken"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, GetParam().error))
        << (capture.Lines().empty() ? "" : capture.Lines().front().message);
    EXPECT_EQ(recipe.has_value(), GetParam().usable);
    if (recipe)
    {
        EXPECT_GT(recipe->Synthesize().samples.size(), 0u);
    }
}

// A bad layer on its own leaves no recipe, while one beside a good layer is left out and the rest
// is kept. Steps count from 0, so "H4" in "C4 H4 E4" is step 1. A peak out of range is reported,
// but its layer still plays.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SoundRecipeBroken,
    testing::Values(
        BrokenCase{"UnknownWave", R"({"layers": [{"wave": "sinus", "length": 1, "frequency": 100}]})",
                   "\"sinus\" is no wave", false},
        BrokenCase{"ToneWithoutFrequency", R"({"layers": [{"wave": "sine", "length": 1}]})", "frequency",
                   false},
        BrokenCase{"NoLength", R"({"layers": [{"wave": "noise", "length": -1}]})", "length", false},
        BrokenCase{"NothingToPlay", R"({"peak": 0.5})", "no usable layer or sequence", false},
        BrokenCase{"NotAnObject", R"([1, 2])", "not a JSON object", false},
        BrokenCase{
            "UnknownFilter",
            R"({"layers": [{"wave": "noise", "length": 1, "filter": {"type": "comb", "cutoff": 100}}]})",
            "\"comb\" is no filter", false},
        BrokenCase{"FilterWithoutType",
                   R"({"layers": [{"wave": "noise", "length": 1, "filter": {"cutoff": 100}}]})", "type",
                   false},
        BrokenCase{"BadNoteRests",
                   R"({"sequences": [{"tempo": 120, "wave": "square", "notes": "C4 H4 E4"}]})",
                   "\"H4\" at step 1 is no note", true},
        BrokenCase{"BadLayerLeftOutOthersKept",
                   R"({"layers": [{"wave": "noise", "length": 0.1}, {"wave": "saw", "length": "long"}]})",
                   "layers[1]", true},
        BrokenCase{"EndlessRepeatLeftOut",
                   R"({"layers": [{"wave": "noise", "length": 0.1}],
                       "sequences": [{"tempo": 1e30, "repeat": 100000, "wave": "sine", "notes": "C4 E4"}]})",
                   "sequences[0]", true},
        BrokenCase{"PeakOutOfRange", R"({"peak": 3, "layers": [{"wave": "noise", "length": 0.1}]})", "peak",
                   true}),
    [](const testing::TestParamInfo<BrokenCase>& test) { return std::string(test.param.name); });

// --- The game's clips -----------------------------------------------------------------------------------

class GameClips : public testing::Test
{
protected:
    // The library keeps its clips across worlds, so it is cleared after the root is set. Otherwise
    // recipes from another test's assets could answer for the game's.
    void SetUp() override
    {
        engine::World::Reset();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        engine::SoundLibrary::Clear();
    }
    void TearDown() override
    {
        // Clears the game's clips again, so that tests with another asset root start from an empty
        // library.
        engine::SoundLibrary::Clear();
        engine::World::Reset();
    }
};

TEST_F(GameClips, EveryRecipeReadsCleanlyAndSoundsForTheLengthItReports)
{
    // Opened before the names are listed and checked after the loop, so an error in any of the
    // recipes counts.
    engine::Log::Capture capture;
    std::vector<std::string> names = engine::SoundLibrary::ClipNames();
    // A wrong asset root would give an empty list, and the loop would then pass without checking a
    // single clip.
    ASSERT_GE(names.size(), 15u);
    for (const std::string& name : names)
    {
        std::optional<float> length = engine::SoundLibrary::Length(name);
        ASSERT_TRUE(length) << name;
        // Length and samples are asked for separately and then compared, since sources time a
        // sound by the first while the second is what is heard.
        std::shared_ptr<const SynthesizedSound> sound = engine::SoundLibrary::Samples(name);
        ASSERT_TRUE(sound) << name;
        EXPECT_FLOAT_EQ(sound->Length(), *length) << name;
        EXPECT_GT(sound->Peak(), 0.1f) << name << " is nearly silent";
        // Compares the pointers, not the contents: a second request must return the same object
        // instead of synthesising again.
        EXPECT_EQ(engine::SoundLibrary::Samples(name), sound) << "made once for the process";
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameClips, AClipNamedInAnAssetTakesItsRecipesLengthAndAnUnknownNameIsReported)
{
    const engine::AssetData json =
        engine::AssetData::Parse(R"({"shot": "Rifle Shot", "typo": "Rifle Shoot"})").value();
    const engine::AssetReader reader = json.Reader("Weapons/Test Rifle");
    engine::AudioClip shot;
    engine::AudioClip typo;
    engine::Log::Capture capture;
    ASSERT_TRUE(engine::AudioClip::Read(reader, "shot", shot));
    // The JSON holds just the name; the 0.18 s come from the recipe of that name.
    EXPECT_NEAR(shot.length, 0.18f, 1e-3f);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);

    // A name without a recipe is a warning that tells both where it was written and which recipe
    // was looked for. The clip keeps the name as written, with length 0.
    engine::AudioClip::Read(reader, "typo", typo);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Weapons/Test Rifle"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Sounds/Clips/Rifle Shoot"));
    EXPECT_EQ(typo.name, "Rifle Shoot");
    EXPECT_EQ(typo.length, 0.0f);
}

} // namespace
