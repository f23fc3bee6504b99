// The game's command line, parsed without starting the game.

#include "AppOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using roadsquad::ParseArguments;

// The second argument is the assets directory that applies when --assets is not given. Taking a
// vector lets the tests write a command line as a braced list.
roadsquad::ParseResult Parse(std::vector<std::string_view> arguments)
{
    return ParseArguments(arguments, "assets");
}

TEST(AppOptions, NoFlagsOpenTheWindowOnTheMenu)
{
    roadsquad::ParseResult result = Parse({});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_FALSE(result.options.headless);
    // Left empty, not filled with a default number, so the caller can tell that the flag was not
    // given.
    EXPECT_FALSE(result.options.level.has_value());
    EXPECT_FALSE(result.options.frames.has_value());
    EXPECT_FALSE(result.options.debug);
    EXPECT_EQ(result.options.assetsDirectory, "assets");
}

TEST(AppOptions, EveryFlagLandsInItsOption)
{
    roadsquad::ParseResult result = Parse({"--level", "27", "--frames", "300", "--screenshot", "shot.png",
                                           "--info", "--data-dir", "saves", "--assets", "tree"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.options.level, 27);
    EXPECT_EQ(result.options.frames, 300);
    EXPECT_EQ(result.options.screenshotPath, "shot.png");
    EXPECT_TRUE(result.options.info);
    EXPECT_EQ(result.options.dataDirectory, "saves");
    EXPECT_EQ(result.options.assetsDirectory, "tree");

    EXPECT_TRUE(result.options.scriptPath.empty());
    EXPECT_FALSE(result.options.width.has_value());

    // A second command line is needed because --screenshot is refused together with --headless.
    roadsquad::ParseResult headless = Parse({"--headless", "--level", "1", "--step", "0.05", "--script",
                                             "play.txt", "--size", "720x1280", "--debug"});
    ASSERT_TRUE(headless.Ok()) << headless.error;
    EXPECT_TRUE(headless.options.headless);
    EXPECT_TRUE(headless.options.debug);
    // Looks at the first result again: a later parse must not change the options of an earlier
    // one.
    EXPECT_FALSE(result.options.debug);
    EXPECT_FLOAT_EQ(headless.options.step, 0.05f);
    EXPECT_EQ(headless.options.scriptPath, "play.txt");
    EXPECT_EQ(headless.options.width, 720);
    EXPECT_EQ(headless.options.height, 1280);
}

TEST(AppOptions, TheStepTakesBothEndsOfItsRange)
{
    // The ends belong to the range. 0.0625 is 1/16, which a float holds exactly.
    for (std::string_view step : {"0.001", "0.1", "0.0625"})
    {
        roadsquad::ParseResult result = Parse({"--headless", "--step", step});
        ASSERT_TRUE(result.Ok()) << step << ": " << result.error;
        // Tells a step that was typed from one left at its default.
        EXPECT_TRUE(result.options.stepGiven);
        EXPECT_FLOAT_EQ(result.options.step, std::stof(std::string(step)));
    }
}

struct BadCommandLine
{
    std::vector<std::string_view> arguments;
    // A fragment the error must contain: the flag, the permitted range or the quoted argument.
    const char* mentions;
};

// Shows a failing case as it would be typed, with a space before each argument but the first.
void PrintTo(const BadCommandLine& c, std::ostream* out)
{
    for (std::size_t i = 0; i < c.arguments.size(); ++i)
    {
        *out << (i > 0 ? " " : "") << c.arguments[i];
    }
}

class AppOptionsErrors : public testing::TestWithParam<BadCommandLine>
{
};

// The message goes out as one line, so a line break inside an argument may not reach it raw. The
// last two cases feed a newline and a carriage return and expect \x0a and \x0d.
TEST_P(AppOptionsErrors, AWrongCommandLineIsOneLineNamingTheFlag)
{
    roadsquad::ParseResult result = Parse(GetParam().arguments);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

// Many values sit just outside a limit, such as level 28 against 1 to 27, width 15 against 16 to
// 8192 and step 0.0009 against 0.001; others are almost numbers, such as 2x and 540x. nan needs
// care because both "too small" and "too large" are false for it, and 1e-50 is too small for a
// float.
INSTANTIATE_TEST_SUITE_P(
    Flags, AppOptionsErrors,
    testing::Values(
        BadCommandLine{{"--level"}, "--level"}, BadCommandLine{{"--level", "0"}, "--level"},
        BadCommandLine{{"--level", "28"}, "1 to 27"}, BadCommandLine{{"--level", "2x"}, "--level"},
        BadCommandLine{{"--screenshot"}, "--screenshot"},
        BadCommandLine{{"--headless", "--screenshot", "a.png"}, "--headless"},
        BadCommandLine{{"--frames", "-1"}, "--frames"}, BadCommandLine{{"--windowed"}, "--windowed"},
        BadCommandLine{{"--debugger"}, "--debugger"}, BadCommandLine{{"--debug=1"}, "--debug=1"},
        BadCommandLine{{"-debug"}, "-debug"}, BadCommandLine{{"--script"}, "--script"},
        BadCommandLine{{"--size"}, "--size"}, BadCommandLine{{"--size", "540"}, "--size"},
        BadCommandLine{{"--size", "540x"}, "--size"}, BadCommandLine{{"--size", "x960"}, "--size"},
        BadCommandLine{{"--size", "15x960"}, "16 to 8192"},
        BadCommandLine{{"--size", "540x8193"}, "16 to 8192"},
        BadCommandLine{{"--size", "-540x960"}, "--size"}, BadCommandLine{{"--size", "540X960"}, "--size"},
        BadCommandLine{{"--step"}, "--step"}, BadCommandLine{{"--step", "0"}, "0.001 to 0.1"},
        BadCommandLine{{"--step", "0.0009"}, "0.001 to 0.1"},
        BadCommandLine{{"--step", "0.11"}, "0.001 to 0.1"}, BadCommandLine{{"--step", "1"}, "0.001 to 0.1"},
        BadCommandLine{{"--step", "nan"}, "0.001 to 0.1"}, BadCommandLine{{"--step", "inf"}, "0.001 to 0.1"},
        BadCommandLine{{"--step", "1e-50"}, "--step"},
        BadCommandLine{{"--head\nless"}, "\"--head\\x0aless\""},
        BadCommandLine{{"--level", "4\r"}, "\"4\\x0d\""}));

} // namespace
