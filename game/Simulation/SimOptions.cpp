/*
 * Turns the simulator's command line into options in two stages. ParseSimOptions works on the text
 * alone: it settles the mode, reads flag and value pairs and stops at the first problem.
 * CheckSimOptions then holds the result against the asset tree, resolves the level to a record
 * path and compares the upgrade level with what the team's records reach. It looks records up
 * through engine::Assets, so the chosen assets have to be in place before it is called. Both
 * report a problem as text for the user, and an empty string from CheckSimOptions means the
 * options can be played.
 */
#include "Simulation/SimOptions.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "engine/assets/Assets.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace game
{

namespace
{
using engine::ParseNumber;

// Nothing ties this text to the parser: a flag, range or default changed there has to be changed
// here by hand.
constexpr const char* Usage = R"(usage: roadsquad-sim [options]
       roadsquad-sim campaign [options]

Plays battles headless and prints one JSON object per battle, then a summary line.

  --level N|PATH      level 1 to 27, or a level record path ("Level Settings/Location 1/Level 1"); default 1
  --team A,B          roster units by asset name (0_Rifle,1_Rocketeer), each once; default: the first-run team
  --upgrades L        every upgrade of the team at level L (each record capped at its top); default 0
  --runs R            number of battles; default 1

campaign: plays levels 1 to 27 in order from a fresh save as a player would, in one world whose saves
carry from battle to battle: the team, the coins of kills, of the win screen's claim and of the map's
shower, the upgrades bought between battles, the unlocks. A lost level is played again. Prints one
JSON object per battle, one "campaign_summary" per campaign, then a "summary" line.

  --campaigns N       number of campaigns; default 1
  --team-policy P     strongest (default): the unlocked units of the highest DPS, up to the team slots;
                      newest: the most recently unlocked
  --spend P           cheapest (default): the cheapest affordable upgrade of the team, again and again;
                      balanced: one level at a time round the six rows of each team unit; none
  --max-attempts K    a level lost K times (default 30) ends the campaign there as stuck
  --last-level N      the campaign ends after level N (1 to 27); default 27

Both:
  --abilities MODE    none (default); auto: every ability fires the moment it is ready; human: a
                      reaction of 1 to 4 s, and one ready moment in five forgotten
  --seed S            seed of the first battle or campaign; the i-th one after gets its own seed
                      derived from S and i
  --threads T         worker threads; default and most: one per core
  --max-time SECONDS  game time before a battle counts as a timeout; default 900
  --assets DIR        the resource tree (default: the one this build was made from)
  --help              show this text
)";

// Built piece by piece: gcc 12 warns falsely about a chain of + on a literal here.
std::string Quoted(std::string_view text)
{
    std::string quoted;
    quoted += '"';
    // Escaping keeps control characters from an argument out of the printed message.
    quoted += engine::EscapeControlCharacters(text);
    quoted += '"';
    return quoted;
}

// This list and the one below decide which mode refuses a flag. A new flag for one mode has to be
// added to its list, or both modes accept it.
bool IsCampaignFlag(std::string_view flag)
{
    return flag == "--campaigns" || flag == "--team-policy" || flag == "--spend" ||
           flag == "--max-attempts" || flag == "--last-level";
}

bool IsBattleFlag(std::string_view flag)
{
    return flag == "--level" || flag == "--team" || flag == "--upgrades" || flag == "--runs";
}

// The highest level any of these records reaches (no limit for a record without a maximum).
int Reach(std::initializer_list<const UpgradeSettings*> records)
{
    // Levels count from 0, so a record with a MaxLevel of 10 tops out at 9; together with one of 6
    // the result is 9. Null records are passed over, and with no records at all the reach is 0.
    int reach = 0;
    for (const UpgradeSettings* record : records)
    {
        if (!record)
        {
            continue;
        }
        // A MaxLevel of 0 means no maximum, and no other record can raise the result further.
        if (record->MaxLevel() == 0)
        {
            return std::numeric_limits<int>::max();
        }
        reach = std::max(reach, record->MaxLevel() - 1);
    }
    return reach;
}

// The highest level among the unit's stat records and its ability's upgrade; 0 when it has
// neither.
int UnitReach(const UnitSettings& unit)
{
    int reach = 0;
    if (const UnitUpgradeSettings* stats = unit.Stats())
    {
        reach = Reach({stats->HealthSettings(), stats->SpeedSettings(), stats->MeleeDamageSettings(),
                       stats->WeaponDamageSettings(), stats->ReloadTimeSettings(), stats->FireRateSettings(),
                       stats->AccuracySettings()});
    }
    // An empty ability path means the unit has none, so nothing is loaded for it.
    if (const auto* ability =
            unit.Ability().empty() ? nullptr : engine::Assets::Load<AbilitySettings>(unit.Ability()))
    {
        reach = std::max(reach, Reach({ability->UpgradeSettings()}));
    }
    return reach;
}

} // namespace

const char* ToString(TeamPolicy policy)
{
    return policy == TeamPolicy::Newest ? "newest" : "strongest";
}

const char* ToString(SpendPolicy policy)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new policy; the return after the switch covers values outside the enum.
    switch (policy)
    {
    case SpendPolicy::Cheapest:
        return "cheapest";
    case SpendPolicy::Balanced:
        return "balanced";
    case SpendPolicy::None:
        return "none";
    }
    return "none";
}

const char* SimUsage()
{
    return Usage;
}

// Reads the arguments from left to right, so a repeated flag overrides its earlier value.
// `parse.options` is filled only on success or for help; after a failure only `error` is set.
SimParse ParseSimOptions(std::span<const std::string_view> args, std::string_view defaultAssets)
{
    SimParse parse;
    SimOptions options;
    options.assets = std::string(defaultAssets);
    std::size_t i = 0;
    // The word counts only as the first argument; anywhere else it is refused as an unexpected
    // argument.
    if (!args.empty() && args[0] == "campaign")
    {
        options.mode = SimMode::Campaign;
        i = 1;
    }
    // Sets the error and returns a copy of `parse`, so each check below can report and leave in
    // one statement.
    auto fail = [&parse](std::string problem)
    {
        parse.error = std::move(problem);
        return parse;
    };
    for (; i < args.size(); ++i)
    {
        const std::string_view flag = args[i];
        // Help ends the parsing at once, so whatever follows it is not checked, while a problem
        // before it is reported instead. It comes ahead of the value check because it takes no
        // value.
        if (flag == "--help" || flag == "-h")
        {
            options.help = true;
            parse.options = options;
            return parse;
        }
        // The mode checks come before the value is read, so a flag of the other mode is named as
        // such even when its value is missing.
        if (options.mode == SimMode::Campaign && IsBattleFlag(flag))
        {
            return fail(std::string(flag) + " is for plain battles, not for a campaign");
        }
        if (options.mode == SimMode::Battles && IsCampaignFlag(flag))
        {
            return fail(std::string(flag) + " is for a campaign (roadsquad-sim campaign ...)");
        }
        if (!flag.starts_with("--"))
        {
            return fail("unexpected argument " + Quoted(flag));
        }
        if (i + 1 >= args.size())
        {
            return fail(engine::EscapeControlCharacters(flag) + " needs a value");
        }
        // The next argument is taken as the value whatever it looks like: in "--level --help" the
        // level text becomes "--help". The increment here and the loop's own together step over
        // the pair.
        const std::string_view text = args[++i];
        const std::string quoted = Quoted(text);
        if (flag == "--level")
        {
            options.levelText = std::string(text);
        }
        else if (flag == "--team")
        {
            // A second --team replaces the first instead of adding to it.
            options.team.clear();
            std::string_view rest = text;
            while (true)
            {
                // For "0_Rifle,1_Rocketeer" the comma is at 7, so the first name is "0_Rifle" and
                // the rest "1_Rocketeer". No comma is found there, so substr takes all of it and
                // the loop ends. A comma at the end leaves an empty rest, which the next pass
                // refuses.
                const std::size_t comma = rest.find(',');
                const std::string_view name = rest.substr(0, comma);
                if (name.empty())
                {
                    return fail("--team has an empty unit name");
                }
                if (std::find(options.team.begin(), options.team.end(), name) != options.team.end())
                {
                    return fail("--team names " + Quoted(name) + " twice");
                }
                options.team.emplace_back(name);
                if (comma == std::string_view::npos)
                {
                    break;
                }
                rest = rest.substr(comma + 1);
            }
        }
        else if (flag == "--upgrades")
        {
            // Only the lower bound can be tested here; the top depends on the team's records and
            // is left to CheckSimOptions.
            if (!ParseNumber(text, options.upgrades) || options.upgrades < 0)
            {
                return fail("--upgrades takes a whole number from 0, not " + quoted);
            }
        }
        else if (flag == "--abilities")
        {
            if (text == "auto")
            {
                options.abilities = AbilityPlay::Auto;
            }
            else if (text == "none")
            {
                options.abilities = AbilityPlay::None;
            }
            else if (text == "human")
            {
                options.abilities = AbilityPlay::Human;
            }
            else
            {
                return fail("--abilities takes none, auto or human, not " + quoted);
            }
        }
        else if (flag == "--seed")
        {
            if (!ParseNumber(text, options.seed))
            {
                return fail("--seed takes a whole number from 0 to 4294967295, not " + quoted);
            }
        }
        else if (flag == "--runs")
        {
            if (!ParseNumber(text, options.runs) || options.runs < 1)
            {
                return fail("--runs takes a whole number from 1, not " + quoted);
            }
        }
        else if (flag == "--campaigns")
        {
            if (!ParseNumber(text, options.campaigns) || options.campaigns < 1)
            {
                return fail("--campaigns takes a whole number from 1, not " + quoted);
            }
        }
        else if (flag == "--team-policy")
        {
            if (text == "strongest")
            {
                options.teamPolicy = TeamPolicy::Strongest;
            }
            else if (text == "newest")
            {
                options.teamPolicy = TeamPolicy::Newest;
            }
            else
            {
                return fail("--team-policy takes strongest or newest, not " + quoted);
            }
        }
        else if (flag == "--spend")
        {
            if (text == "cheapest")
            {
                options.spend = SpendPolicy::Cheapest;
            }
            else if (text == "balanced")
            {
                options.spend = SpendPolicy::Balanced;
            }
            else if (text == "none")
            {
                options.spend = SpendPolicy::None;
            }
            else
            {
                return fail("--spend takes cheapest, balanced or none, not " + quoted);
            }
        }
        else if (flag == "--max-attempts")
        {
            if (!ParseNumber(text, options.maxAttempts) || options.maxAttempts < 1)
            {
                return fail("--max-attempts takes a whole number from 1, not " + quoted);
            }
        }
        else if (flag == "--last-level")
        {
            // The upper bound matches the 27 levels that LevelPath knows; beyond it the path would
            // be empty.
            if (!ParseNumber(text, options.lastLevel) || options.lastLevel < 1 || options.lastLevel > 27)
            {
                return fail("--last-level takes a level from 1 to 27, not " + quoted);
            }
        }
        else if (flag == "--threads")
        {
            if (!ParseNumber(text, options.threads) || options.threads < 1)
            {
                return fail("--threads takes a whole number from 1, not " + quoted);
            }
        }
        else if (flag == "--max-time")
        {
            // The finite test is needed besides the sign test: an infinite limit would never be
            // reached, and NaN would pass `<= 0` because comparisons with it are false.
            if (!ParseNumber(text, options.maxTime) || !std::isfinite(options.maxTime) ||
                options.maxTime <= 0.0f)
            {
                return fail("--max-time takes seconds above 0, not " + quoted);
            }
        }
        else if (flag == "--assets")
        {
            options.assets = std::string(text);
        }
        else
        {
            // An unknown flag at the very end does not get this far; it is reported above as
            // needing a value.
            return fail("unknown option " + Quoted(flag));
        }
    }
    parse.options = options;
    return parse;
}

// Returns the first problem found. For plain battles it also fills `options.level`, so it has to
// run before the options are used to start one; a campaign needs no such path, as it goes by level
// number.
std::string CheckSimOptions(SimOptions& options)
{
    if (options.mode == SimMode::Campaign)
    {
        // Every level is looked up beforehand, so a missing record is reported at once and not
        // after hours of battles leading up to it.
        for (int number = 1; number <= options.lastLevel; ++number)
        {
            if (!engine::Assets::Exists(BattleSimulation::LevelPath(number)))
            {
                return "no level record \"" + BattleSimulation::LevelPath(number) + "\"";
            }
        }
        return {};
    }
    int number = 0;
    // Text that reads as a number is a campaign level and anything else a record path: "3" becomes
    // the path of level 3, while "28" gives an empty path and the range message.
    if (ParseNumber(std::string_view(options.levelText), number))
    {
        options.level = BattleSimulation::LevelPath(number);
        if (options.level.empty())
        {
            return "--level takes a level from 1 to 27, not " + options.levelText;
        }
    }
    else
    {
        options.level = options.levelText;
    }
    if (!engine::Assets::Exists(options.level))
    {
        return "no level record " + Quoted(options.level);
    }
    // A copy, so that filling in the units unlocked from the start leaves `options.team` empty,
    // which still asks for the first-run team. The names gathered here serve only the upgrade
    // check.
    std::vector<std::string> names = options.team;
    if (names.empty())
    {
        // The first-run team is chosen among the entries unlocked from the start.
        for (const std::string& path : engine::Assets::List("Unit Settings", false))
        {
            const UnitSettings* unit = engine::Assets::Load<UnitSettings>(path);
            if (unit && unit->IsUnlocked())
            {
                names.push_back(unit->name);
            }
        }
    }
    // The best reach in the team decides, not the lowest: with units reaching 4 and 9, level 9 is
    // accepted and the first unit's records stay at their own top.
    int reach = 0;
    for (const std::string& name : names)
    {
        const std::string path = "Unit Settings/" + name;
        // Existence is asked first so that a mistyped name ends in the message below without a
        // load being tried.
        const UnitSettings* unit =
            engine::Assets::Exists(path) ? engine::Assets::Load<UnitSettings>(path) : nullptr;
        if (!unit)
        {
            return "no roster unit " + Quoted(name) + " (the names are the files of \"Unit Settings\")";
        }
        reach = std::max(reach, UnitReach(*unit));
    }
    // A record without a maximum makes the reach the largest int, so no level is refused for such
    // a team.
    if (options.upgrades > reach)
    {
        return "--upgrades " + std::to_string(options.upgrades) +
               " is beyond the team's upgrades, whose top level is " + std::to_string(reach);
    }
    return {};
}

} // namespace game
