// The simulator's command line read into options, or refused with its reason, without exiting.

#include "Simulation/SimOptions.h"
#include "engine/assets/Assets.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Hands the parser "assets" as its second argument, which the campaign test finds again in
// options.assets. The arguments are views of string literals, so they stay valid after the vector
// is gone.
game::SimParse Parse(const std::vector<std::string_view>& args)
{
    return game::ParseSimOptions(args, "assets");
}

// One line sets the mode, the policies and the numbers together, so an option that swallowed its
// neighbour's value would show up here. The seed 4294967295 is 2^32 - 1, the largest a 32-bit
// unsigned number holds, and it must arrive without wrapping or turning negative.
TEST(SimOptions, ACampaignLineReadsIntoItsOptions)
{
    game::SimParse parse = Parse({"campaign", "--campaigns", "20", "--abilities", "human", "--spend",
                                  "balanced", "--team-policy", "newest", "--threads", "15", "--max-attempts",
                                  "7", "--last-level", "3", "--seed", "4294967295"});
    ASSERT_TRUE(parse.options) << parse.error;
    const game::SimOptions& options = *parse.options;
    EXPECT_EQ(options.mode, game::SimMode::Campaign);
    EXPECT_EQ(options.campaigns, 20);
    EXPECT_EQ(options.abilities, game::AbilityPlay::Human);
    EXPECT_EQ(options.spend, game::SpendPolicy::Balanced);
    EXPECT_EQ(options.teamPolicy, game::TeamPolicy::Newest);
    EXPECT_EQ(options.threads, 15);
    EXPECT_EQ(options.maxAttempts, 7);
    EXPECT_EQ(options.lastLevel, 3);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.assets, "assets");
}

TEST(SimOptions, HelpWinsOverWhatFollows)
{
    // "--frobnicate" comes after "--help" and must not cause a refusal, while "--runs 2" before it
    // is read as usual.
    game::SimParse parse = Parse({"--runs", "2", "--help", "--frobnicate"});
    ASSERT_TRUE(parse.options);
    EXPECT_TRUE(parse.options->help);
}

struct RefusedLine
{
    std::vector<std::string_view> args;
    // A part of the reason that names what is wrong.
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusedLine. A failing case then prints its command line instead of the raw bytes of the struct.
void PrintTo(const RefusedLine& line, std::ostream* out)
{
    for (std::string_view arg : line.args)
    {
        *out << arg << ' ';
    }
}

class SimOptionsRefused : public testing::TestWithParam<RefusedLine>
{
};

TEST_P(SimOptionsRefused, ARefusedLineGivesNoOptionsAndSaysWhy)
{
    game::SimParse parse = Parse(GetParam().args);
    EXPECT_FALSE(parse.options);
    EXPECT_NE(parse.error.find(GetParam().reason), std::string::npos) << parse.error;
    // The reason must stay on one line even when the argument itself holds a line break, as two of
    // the cases below do.
    EXPECT_EQ(parse.error.find_first_of("\r\n"), std::string::npos) << "one line: " << parse.error;
}

// Each reason is searched for as a substring, so a case pins only the part that matters. "a\n,a\n"
// splits at the comma into two equal names, and the refusal quotes the name with its line feed
// spelled as the four characters \x0a. In the same way the carriage return after "--frob" comes
// back as \x0d.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimOptionsRefused,
    testing::Values(RefusedLine{{"--runs"}, "--runs needs a value"}, RefusedLine{{"--runs", "0"}, "--runs"},
                    RefusedLine{{"--seed", "-1"}, "--seed"}, RefusedLine{{"--max-time", "nan"}, "--max-time"},
                    RefusedLine{{"--team", "0_Rifle,,1_Rocketeer"}, "empty unit name"},
                    RefusedLine{{"--team", "0_Rifle,2_Sniper,0_Rifle"}, "\"0_Rifle\" twice"},
                    RefusedLine{{"--campaigns", "3"}, "--campaigns is for a campaign"},
                    RefusedLine{{"campaign", "--team", "0_Rifle"}, "--team is for plain battles"},
                    RefusedLine{{"campaign", "--last-level", "0"}, "--last-level"},
                    RefusedLine{{"campaign", "--spend", "all"}, "--spend"},
                    RefusedLine{{"campaign", "stray"}, "unexpected argument"},
                    RefusedLine{{"--abilities", "robot"}, "--abilities"},
                    RefusedLine{{"--team", "a\n,a\n"}, "\"a\\x0a\" twice"},
                    RefusedLine{{"--frob\r"}, "--frob\\x0d needs a value"}));

class SimOptionsChecked : public testing_support::GameFixture
{
};

TEST_F(SimOptionsChecked, TheTreeDecidesLevelsRosterNamesAndUpgradeTops)
{
    auto check = [](std::vector<std::string_view> args)
    {
        game::SimParse parse = Parse(args);
        EXPECT_TRUE(parse.options) << parse.error;
        // An empty string means the options were accepted. "unparsed" keeps a refused line from
        // looking like an accepted one, and from dereferencing absent options.
        return parse.options ? game::CheckSimOptions(*parse.options) : std::string("unparsed");
    };
    // These values sit on the edges: level 27 and upgrade 29 pass, while 28 and 30 below are
    // refused.
    EXPECT_EQ(check({"--level", "27", "--team", "0_Rifle,7_Shotgun", "--upgrades", "29"}), "");
    EXPECT_NE(check({"--level", "28"}), "");
    EXPECT_NE(check({"--team", "0_Rifle,Nobody"}).find("Nobody"), std::string::npos);
    EXPECT_NE(check({"--team", "0_Rifle", "--upgrades", "30"}).find("--upgrades 30"), std::string::npos);
    EXPECT_NE(check({"--upgrades", "30"}), "") << "the first-run team has its tops too";

    game::SimParse parse = Parse({"--level", "10"});
    ASSERT_TRUE(parse.options);
    EXPECT_EQ(game::CheckSimOptions(*parse.options), "");
    // After the check the level is held as an asset path: number 10 has become the first level of
    // Location 2.
    EXPECT_EQ(parse.options->level, "Level Settings/Location 2/Level 1");
}

} // namespace
