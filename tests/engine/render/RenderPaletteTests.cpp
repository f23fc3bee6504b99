// Palettes are authored JSON records under "Render/": colours as "#rrggbb" or [r, g, b], numbers for
// fog, ground and light. Bad values are named in the log and replaced by defaults.

#include "engine/core/Log.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderPalette.h"
#include "engine/render/RenderSettings.h"
#include "support/MemoryAssets.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace
{

using engine::Palette;
using engine::RenderPalette;

// Feeds JSON records to the palette and post-process loaders and checks both the values that come
// back and the log lines written on the way. Write stores a record in memory, LoadNamed reads it
// by name, and a Log::Capture opened before the load collects the messages. Bad fields run as a
// parameterised suite on the same fixture, one test loads the real asset records instead, and the
// last one covers the clamping and reset of the screen fade.
class RenderPaletteTest : public testing_support::WorldFixture
{
protected:
    // Puts a palette or look record at "Render/<name>".
    void Write(const std::string& name, const std::string& json) { assets.Write("Render/" + name, json); }
    // Counts only lines at Error level, so a warning that names the field is not enough.
    static bool LoggedError(const engine::Log::Capture& capture, std::string_view fragment)
    {
        return std::any_of(capture.Lines().begin(), capture.Lines().end(),
                           [&](const engine::LogLine& line) {
                               return line.level == engine::LogLevel::Error &&
                                      line.message.find(fragment) != std::string::npos;
                           });
    }

    // Holds what Write adds, so the loaders find the records without files on disk.
    testing_support::MemoryAssets assets;
};

TEST_F(RenderPaletteTest, ReadsHexAndArrayColoursAndKeepsDefaultsForWhatIsLeftOut)
{
    Write("Park", R"({"type": "RenderPalette", "skyTop": "#ff8000", "groundColor": [0.25, 0.5, 1.0],
                      "fogStart": 10, "fogEnd": 40, "lightDirection": [0, -1, 0]})");
    Palette palette = RenderPalette::LoadNamed("Park");

    EXPECT_FLOAT_EQ(palette.skyTop.r, 1.0f);
    // Hex 80 is 128, and the divisor is 255, not 256: about 0.50196 rather than 0.5, which the
    // tolerance tells apart.
    EXPECT_NEAR(palette.skyTop.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(palette.skyTop.b, 0.0f);
    // An array of three numbers gets an alpha of 1.
    EXPECT_EQ(palette.groundColor, (engine::Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(palette.fogStart, 10.0f);
    EXPECT_FLOAT_EQ(palette.fogEnd, 40.0f);
    EXPECT_EQ(palette.lightDirection, (engine::Vector3{0, -1, 0}));
    EXPECT_EQ(palette.skyHorizon, Palette{}.skyHorizon);
}

struct BadPalette
{
    // One or more JSON members without the surrounding braces; the test splices them into a
    // record.
    const char* json;
    // The name the error line must contain.
    const char* field;
};

// GoogleTest finds this overload through the argument's namespace and prints the JSON for a
// failing case instead of raw bytes.
void PrintTo(const BadPalette& c, std::ostream* out)
{
    *out << c.json;
}

// Adds WithParamInterface instead of TestWithParam, because the fixture already derives from
// testing::Test and a second copy of that base would be ambiguous.
class RenderPaletteErrors : public RenderPaletteTest, public testing::WithParamInterface<BadPalette>
{
};

TEST_P(RenderPaletteErrors, ABadValueIsNamedAndTheDefaultStays)
{
    Write("Broken", std::string(R"({"type": "RenderPalette", )") + GetParam().json + "}");
    // Has to exist before the load, or the messages would be missed.
    engine::Log::Capture capture;
    Palette palette = RenderPalette::LoadNamed("Broken");

    EXPECT_TRUE(LoggedError(capture, GetParam().field)) << GetParam().json;
    const Palette defaults;
    // Compares these fields whichever one was bad. With fogStart 50 and fogEnd 20 the error names
    // fogEnd, yet both distances must fall back to their defaults.
    EXPECT_EQ(palette.skyTop, defaults.skyTop);
    EXPECT_FLOAT_EQ(palette.fogStart, defaults.fogStart);
    EXPECT_FLOAT_EQ(palette.fogEnd, defaults.fogEnd);
    EXPECT_EQ(palette.lightDirection, defaults.lightDirection);
}

// Covers form and range: a hex colour with five digits, a word, a channel above 1, a fog that ends
// before it starts, a negative distance, and a zero vector, which has no direction.
INSTANTIATE_TEST_SUITE_P(Fields, RenderPaletteErrors,
                         testing::Values(BadPalette{R"("skyTop": "#12345")", "skyTop"},
                                         BadPalette{R"("skyTop": "orange")", "skyTop"},
                                         BadPalette{R"("skyTop": [1.5, 0, 0])", "skyTop"},
                                         BadPalette{R"("fogStart": 50, "fogEnd": 20)", "fogEnd"},
                                         BadPalette{R"("fogStart": -5)", "fogStart"},
                                         BadPalette{R"("lightDirection": [0, 0, 0])", "lightDirection"}));

TEST_F(RenderPaletteTest, AMissingOrMalformedPaletteGivesTheDefaultsWithALogLine)
{
    // The text stops where a value is due, so parsing fails; "Nowhere" is never written at all.
    Write("Torn", R"({"type": "RenderPalette", "skyTop": )");
    for (const char* name : {"Nowhere", "Torn"})
    {
        engine::Log::Capture capture;
        Palette palette = RenderPalette::LoadNamed(name);
        EXPECT_EQ(palette.groundColor, Palette{}.groundColor);
        // Accepts a line of any level that holds the record's path, unlike LoggedError.
        EXPECT_TRUE(
            std::any_of(capture.Lines().begin(), capture.Lines().end(),
                        [&](const engine::LogLine& line)
                        { return line.message.find(std::string("Render/") + name) != std::string::npos; }))
            << name;
    }
}

TEST(RenderPaletteAssets, EveryLocationTheMenuAndBothBattleLooksLoadCleanly)
{
    engine::World::Reset();
    // Points the loader at the asset folder on disk, which is why this test does without the
    // fixture and its in-memory records.
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    for (const char* name : {"Park", "City", "Polygon", "Menu", "Normal Look", "Bright Look"})
    {
        engine::Log::Capture capture;
        // Both kinds of record are loaded by bare name, so the suffix has to pick the loader.
        if (std::string_view(name).ends_with("Look"))
        {
            engine::PostProcessProfile::LoadNamed(name);
        }
        else
        {
            RenderPalette::LoadNamed(name);
        }
        for (const engine::LogLine& line : capture.Lines())
        {
            // Levels are ordered by severity: anything from Warning up fails, and lesser messages
            // may appear.
            EXPECT_LT(line.level, engine::LogLevel::Warning) << name << ": " << line.message;
        }
    }
    engine::World::Reset();
}

TEST_F(RenderPaletteTest, APostProcessLookRecordReadsItsFieldsAndNamesAnOutOfRangeOne)
{
    Write("Flash", R"({"type": "PostProcessProfile", "exposure": 1.5, "bloom": 0.8, "tint": [1, 0.9, 0.8],
                       "vignette": 3})");
    engine::Log::Capture capture;
    engine::PostProcessLook look = engine::PostProcessProfile::LoadNamed("Flash");
    EXPECT_FLOAT_EQ(look.exposure, 1.5f);
    EXPECT_FLOAT_EQ(look.bloom, 0.8f);
    EXPECT_EQ(look.tint, (engine::Color{1.0f, 0.9f, 0.8f, 1.0f}));
    // The 3 is rejected rather than clamped to a limit, so the field falls back to 0 while its
    // neighbours keep their values.
    EXPECT_FLOAT_EQ(look.vignette, 0.0f);
    EXPECT_TRUE(LoggedError(capture, "vignette"));
    EXPECT_FLOAT_EQ(look.saturation, 1.0f) << "left out, so neutral";
}

TEST_F(RenderPaletteTest, TheScreenFadeIsClampedAndResetsWithTheWorld)
{
    engine::RenderSettings::SetScreenFade(1.7f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ScreenFade(), 1.0f);
    engine::RenderSettings::SetScreenFade(-0.5f);
    EXPECT_FLOAT_EQ(engine::RenderSettings::ScreenFade(), 0.0f);
    // A value above zero, so that the zero read after the reset can only come from the reset.
    engine::RenderSettings::SetScreenFade(0.4f);
    engine::World::Reset();
    EXPECT_FLOAT_EQ(engine::RenderSettings::ScreenFade(), 0.0f);
}

} // namespace
