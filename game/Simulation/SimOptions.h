#pragma once
// SimOptions: the simulator's command line, read into options or refused with the reason, never by
// exiting, so that the program, its tests and a fuzzer all call the same reader.
//
// Two modes: plain battles (the default) and "campaign" as the first argument. A flag of the other
// mode is refused. ParseSimOptions reads the words alone; CheckSimOptions then checks them against
// the calling world's resource tree (levels, roster names, upgrade maxima).

#include "Simulation/BattleSimulation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

enum class SimMode
{
    Battles,
    Campaign,
};

// Which unlocked units a campaign's player takes, up to the team slots: the highest DPS (the roster's
// measure at the current upgrade levels), or the most recently unlocked.
enum class TeamPolicy
{
    Strongest,
    Newest,
};

// What a campaign's player buys between battles: the cheapest affordable upgrade again and again,
// one level at a time round the six rows of each team unit, or nothing.
enum class SpendPolicy
{
    Cheapest,
    Balanced,
    None,
};

const char* ToString(TeamPolicy policy);
const char* ToString(SpendPolicy policy);

struct SimOptions
{
    SimMode mode = SimMode::Battles;
    // --help was asked for: print SimUsage and nothing else.
    bool help = false;

    // Battles: the level as given (1..27 or a record path) and, once checked, its record path.
    std::string levelText = "1";
    std::string level;
    std::vector<std::string> team;
    int upgrades = 0;
    int runs = 1;

    // Campaigns.
    int campaigns = 1;
    TeamPolicy teamPolicy = TeamPolicy::Strongest;
    SpendPolicy spend = SpendPolicy::Cheapest;
    int maxAttempts = 30;
    int lastLevel = 27;

    // Both.
    AbilityPlay abilities = AbilityPlay::None;
    std::uint32_t seed = 1;
    // 0: one per core.
    int threads = 0;
    float maxTime = 900.0f;
    std::string assets;
};

struct SimParse
{
    // Set when the words were read; otherwise `error` tells why not.
    std::optional<SimOptions> options;
    std::string error;
};

// The help text.
const char* SimUsage();

// Reads the arguments after the program name. `defaultAssets` is the resource tree used without
// --assets.
SimParse ParseSimOptions(std::span<const std::string_view> args, std::string_view defaultAssets);

// Checks parsed options against the calling world's resource tree (use its assets first): the level
// exists (and is resolved into `level`), team names are roster entries without repeats, --upgrades is
// within the reach of the team's upgrade records. Returns the problem, empty when there is none.
std::string CheckSimOptions(SimOptions& options);

} // namespace game
