// roadsquad-sim: plays battles headless at a fixed step, many times faster than real time, and prints
// one JSON object per battle and a summary. Batches run on all cores; every battle has a world of
// its own, so the same arguments print the same lines whatever the thread count.

#include "Game.h"
#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef ROADSQUAD_DEFAULT_ASSETS_DIR
#define ROADSQUAD_DEFAULT_ASSETS_DIR "assets/Resources"
#endif

namespace
{

constexpr const char* Usage = R"(usage: roadsquad-sim [options]

Plays battles headless and prints one JSON object per battle, then a summary line.

  --level N|PATH      level 1 to 27, or a level record path ("Level Settings/Location 1/Level 1"); default 1
  --team A,B          roster units by asset name (0_Rifle,1_Rocketeer); default: the first-run team
  --upgrades L        every upgrade of the team at level L; default 0
  --abilities MODE    none (default), or auto: every ability fires the moment it is ready
  --seed S            seed of the first battle; battle i > 0 gets its own seed derived from S and i
  --runs R            number of battles; default 1
  --threads T         worker threads; default: all cores
  --max-time SECONDS  game time before a battle counts as a timeout; default 900
  --assets DIR        the resource tree (default: the one this build was made from)
  --help              show this text
)";

struct Options
{
    std::string level = game::BattleSimulation::LevelPath(1);
    std::vector<std::string> team;
    int upgrades = 0;
    game::AbilityPlay abilities = game::AbilityPlay::None;
    std::uint32_t seed = 1;
    int runs = 1;
    int threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    float maxTime = 900.0f;
    std::string assets = ROADSQUAD_DEFAULT_ASSETS_DIR;
};

[[noreturn]] void Fail(const std::string& problem)
{
    std::fprintf(stderr, "roadsquad-sim: %s (see roadsquad-sim --help)\n", problem.c_str());
    std::exit(2);
}

template <class T> bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

std::uint32_t SeedOf(std::uint32_t seed, int run)
{
    if (run == 0)
    {
        return seed; // so "--seed <printed seed> --runs 1" replays any battle
    }
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint64_t>(run);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

Options Parse(int argc, char** argv)
{
    Options options;
    std::string levelText = "1";
    for (int i = 1; i < argc; ++i)
    {
        std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h")
        {
            std::fputs(Usage, stdout);
            std::exit(0);
        }
        auto value = [&]() -> std::string_view
        {
            if (i + 1 >= argc)
            {
                Fail(std::string(flag) + " needs a value");
            }
            return argv[++i];
        };
        if (flag == "--level")
        {
            levelText = std::string(value());
        }
        else if (flag == "--team")
        {
            std::stringstream list{std::string(value())};
            std::string name;
            options.team.clear();
            while (std::getline(list, name, ','))
            {
                if (name.empty())
                {
                    Fail("--team has an empty unit name");
                }
                options.team.push_back(name);
            }
            if (options.team.empty())
            {
                Fail("--team needs at least one unit");
            }
        }
        else if (flag == "--upgrades")
        {
            std::string_view text = value();
            if (!ParseNumber(text, options.upgrades) || options.upgrades < 0)
            {
                Fail("--upgrades takes a whole number from 0, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--abilities")
        {
            std::string_view text = value();
            if (text == "auto")
            {
                options.abilities = game::AbilityPlay::Auto;
            }
            else if (text == "none")
            {
                options.abilities = game::AbilityPlay::None;
            }
            else
            {
                Fail("--abilities takes none or auto, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--seed")
        {
            std::string_view text = value();
            if (!ParseNumber(text, options.seed))
            {
                Fail("--seed takes a whole number from 0 to 4294967295, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--runs")
        {
            std::string_view text = value();
            if (!ParseNumber(text, options.runs) || options.runs < 1)
            {
                Fail("--runs takes a whole number from 1, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--threads")
        {
            std::string_view text = value();
            if (!ParseNumber(text, options.threads) || options.threads < 1)
            {
                Fail("--threads takes a whole number from 1, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--max-time")
        {
            std::string_view text = value();
            if (!ParseNumber(text, options.maxTime) || !std::isfinite(options.maxTime) ||
                options.maxTime <= 0.0f)
            {
                Fail("--max-time takes seconds above 0, not \"" + std::string(text) + "\"");
            }
        }
        else if (flag == "--assets")
        {
            options.assets = std::string(value());
        }
        else
        {
            Fail("unknown option \"" + std::string(flag) + "\"");
        }
    }

    if (!std::filesystem::is_directory(options.assets))
    {
        Fail("the resource tree \"" + options.assets + "\" does not exist");
    }
    engine::Assets::SetRoot(options.assets);
    int number = 0;
    if (ParseNumber(std::string_view(levelText), number))
    {
        options.level = game::BattleSimulation::LevelPath(number);
        if (options.level.empty())
        {
            Fail("--level takes a level from 1 to 27, not " + levelText);
        }
    }
    else
    {
        options.level = levelText;
    }
    if (!engine::Assets::Exists(options.level))
    {
        Fail("no level record \"" + options.level + "\"");
    }
    for (const std::string& name : options.team)
    {
        if (!engine::Assets::Exists("Unit Settings/" + name))
        {
            Fail("no roster unit \"" + name + "\" (the names are the files of \"Unit Settings\")");
        }
    }
    options.threads = std::min(options.threads, options.runs);
    return options;
}

std::string Line(const Options& options, std::uint32_t seed, const game::BattleResult& result)
{
    nlohmann::ordered_json line;
    line["level"] = options.level;
    line["team"] = result.team;
    line["upgrades"] = options.upgrades;
    line["abilities"] = game::ToString(options.abilities);
    line["seed"] = seed;
    line["outcome"] = game::ToString(result.outcome);
    line["duration"] = result.duration;
    line["kills"] = result.kills;
    line["zombies_spawned"] = result.zombiesSpawned;
    line["peak_zombies"] = result.peakZombies;
    line["framed"] = result.framed;
    line["currency_earned"] = result.currencyEarned;
    line["units_alive"] = result.unitsAlive;
    line["abilities_used"] = result.abilitiesUsed;
    line["wall_seconds"] = result.wallSeconds;
    return line.dump();
}

} // namespace

int main(int argc, char** argv)
{
    Options options = Parse(argc, argv);
    // Battles talk a lot; only warnings and errors reach the terminal.
    engine::Log::SetLevel(engine::LogLevel::Warning);

    std::vector<std::optional<game::BattleResult>> results(static_cast<std::size_t>(options.runs));
    std::mutex mutex;
    std::condition_variable done;
    std::atomic<int> next{0};
    // Every battle's world reads the tree chosen here; a source never changes, so the threads share it.
    const std::shared_ptr<const engine::AssetSource> assets = engine::Assets::Source();
    auto wallStart = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < options.threads; ++t)
    {
        workers.emplace_back(
            [&]
            {
                for (int run = next++; run < options.runs; run = next++)
                {
                    game::BattleRequest request;
                    request.level = options.level;
                    request.team = options.team;
                    request.upgrades = options.upgrades;
                    request.abilities = options.abilities;
                    request.seed = SeedOf(options.seed, run);
                    request.maxTime = options.maxTime;
                    request.assets = assets;
                    game::BattleResult result = game::BattleSimulation::Run(request);
                    std::lock_guard lock(mutex);
                    results[static_cast<std::size_t>(run)] = std::move(result);
                    done.notify_all();
                }
            });
    }

    // Lines come out in run order as soon as each is ready.
    int printed = 0;
    int won = 0;
    int lost = 0;
    int timeout = 0;
    double gameSeconds = 0.0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (printed < options.runs)
    {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return results[static_cast<std::size_t>(printed)].has_value(); });
        const game::BattleResult& result = *results[static_cast<std::size_t>(printed)];
        if (!result.problem.empty())
        {
            std::fprintf(stderr, "roadsquad-sim: %s\n", result.problem.c_str());
            std::exit(2);
        }
        std::printf("%s\n", Line(options, SeedOf(options.seed, printed), result).c_str());
        std::fflush(stdout);
        won += result.outcome == game::BattleOutcome::Won;
        lost += result.outcome == game::BattleOutcome::Lost;
        timeout += result.outcome == game::BattleOutcome::Timeout;
        gameSeconds += result.duration;
        ++printed;
        auto now = std::chrono::steady_clock::now();
        if (now - lastProgress > std::chrono::seconds(3))
        {
            std::fprintf(stderr, "roadsquad-sim: %d of %d battles done\n", printed, options.runs);
            lastProgress = now;
        }
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::ordered_json summary;
    summary["runs"] = options.runs;
    summary["won"] = won;
    summary["lost"] = lost;
    summary["timeout"] = timeout;
    summary["win_rate"] = static_cast<double>(won) / options.runs;
    summary["mean_duration"] = gameSeconds / options.runs;
    summary["speed"] = wall > 0.0 ? gameSeconds / wall : 0.0;
    std::printf("%s\n", nlohmann::ordered_json{{"summary", summary}}.dump().c_str());
    return 0;
}
