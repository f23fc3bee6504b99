// roadsquad-sim: plays battles or whole campaigns headless at a fixed step, many times faster than
// real time, and prints one JSON object per battle and summaries. Work runs on all cores; every
// battle or campaign has a world of its own, so the same arguments print the same lines whatever
// the thread count.

#include "Game.h"
#include "Simulation/BattleSimulation.h"
#include "Simulation/CampaignSimulation.h"
#include "Simulation/SimOptions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef ROADSQUAD_DEFAULT_ASSETS_DIR
// Fallback when the build defines no path of its own. It is relative, so it resolves against the
// directory the program is started from.
#define ROADSQUAD_DEFAULT_ASSETS_DIR "assets/Resources"
#endif

namespace
{

// Results that may wait for their turn to be printed: workers start no run further ahead of the
// printer than this, so memory stays flat however many runs are asked for.
constexpr int BattleWindow = 256;
// Smaller than the battle window because a waiting campaign holds the lines of all its battles,
// where a waiting battle holds one result.
constexpr int CampaignWindow = 64;
// The least time between two progress lines on stderr. RunCampaigns also uses it as the longest
// sleep of its printing loop.
constexpr auto ProgressInterval = std::chrono::seconds(3);

// Leaves at once, workers and all; what was printed is flushed first.
[[noreturn]] void Quit(int code)
{
    // std::_Exit need not write out stdio buffers, so both streams are flushed by hand before it.
    std::fflush(stdout);
    std::fflush(stderr);
    // A normal return would destroy thread objects that are still joinable, which calls
    // std::terminate, and std::exit would run static destructors under workers still in a battle.
    // std::_Exit does neither.
    std::_Exit(code);
}

// Prints one line of results and hands it on at once. Output that cannot be written (a full disk, say)
// ends the run with 1, so a script never takes a cut-short file for a whole one.
void PrintLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Stdio buffers its output, so a failed write may show only at the flush. ferror also catches
    // an error left by the two calls before it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
    {
        // Copied first, because the fprintf below may itself change errno.
        const int error = errno;
        std::fprintf(stderr, "roadsquad-sim: the results cannot be written: %s\n", std::strerror(error));
        Quit(1);
    }
}

// ordered_json keeps the order of insertion, so the assignments below fix the order of the keys in
// the printed line. The seed comes from the caller, since the line takes everything else from the
// options and the result.
std::string BattleLine(const game::SimOptions& options, std::uint32_t seed, const game::BattleResult& result)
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

// Workers claim run numbers from `next` and leave their results in `ready`; this thread takes them
// out in run order, prints them and counts them. The mutex guards `next`, `ready` and `printed`.
// This thread alone writes `printed`, so it may read it without the lock, but must hold the lock
// to change it.
int RunBattles(const game::SimOptions& options, int threads)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, game::BattleResult> ready;
    int next = 0;
    int printed = 0;
    // Every battle's world reads the tree chosen here; a source never changes, so the threads share it.
    const std::shared_ptr<const engine::AssetSource> assets = engine::Assets::Source();
    auto wallStart = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    // More workers than runs would find nothing to claim, so 3 runs on 8 threads start 3 workers.
    for (int t = 0; t < std::min(threads, options.runs); ++t)
    {
        // The workers capture this function's locals by reference, so they must be joined before
        // it returns. The failure paths go through Quit, which unwinds nothing.
        workers.emplace_back(
            [&]
            {
                while (true)
                {
                    int run = 0;
                    {
                        std::unique_lock lock(mutex);
                        // A worker sleeps while the window is full. With 256 runs claimed and none
                        // printed, 256 - 0 < 256 is false; once run 0 is printed, 255 < 256 lets
                        // one worker claim run 256. The first half of the condition lets waiting
                        // workers leave when no runs remain.
                        changed.wait(lock,
                                     [&] { return next >= options.runs || next - printed < BattleWindow; });
                        if (next >= options.runs)
                        {
                            return;
                        }
                        // Claimed under the lock, so no two workers play the same run.
                        run = next++;
                    }
                    game::BattleRequest request;
                    request.level = options.level;
                    request.team = options.team;
                    request.upgrades = options.upgrades;
                    request.abilities = options.abilities;
                    // The seed is worked out from the base seed and the run number, not from the
                    // thread. The printing loop makes the same call to show it, so the two must
                    // stay alike.
                    request.seed = game::BattleSimulation::SeedOf(options.seed, run);
                    request.maxTime = options.maxTime;
                    request.assets = assets;
                    // Played without the lock, which is what lets the battles run side by side.
                    game::BattleResult result = game::BattleSimulation::Run(request);
                    {
                        std::lock_guard lock(mutex);
                        ready.emplace(run, std::move(result));
                    }
                    // The printer and the workers wait on the same condition variable. Waking just
                    // one thread could pick a worker held by the window and leave the printer
                    // asleep with its result ready.
                    changed.notify_all();
                }
            });
    }

    // Lines come out in run order as soon as each is ready.
    int won = 0;
    int lost = 0;
    int timeout = 0;
    // Added up in run order by this thread alone, so the rounding of the sum does not depend on
    // which worker finished first.
    double gameSeconds = 0.0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (printed < options.runs)
    {
        game::BattleResult result;
        {
            std::unique_lock lock(mutex);
            // Waits for this one run, even if later ones are ready: if run 3 ends before run 2, it
            // stays in the map until run 2 is out. The wait cannot lock up, since the window has
            // room whenever `next` equals `printed`.
            changed.wait(lock, [&] { return ready.count(printed) > 0; });
            auto found = ready.find(printed);
            result = std::move(found->second);
            ready.erase(found);
        }
        // A battle that cannot start ends the whole program. Results are taken in order, so the
        // one reported is the lowest-numbered failure, and the lines of the runs before it are
        // already out.
        if (!result.problem.empty())
        {
            std::fprintf(stderr, "roadsquad-sim: the battle cannot start: %s\n", result.problem.c_str());
            Quit(1);
        }
        PrintLine(BattleLine(options, game::BattleSimulation::SeedOf(options.seed, printed), result));
        // Each comparison adds 1 or 0.
        won += result.outcome == game::BattleOutcome::Won;
        lost += result.outcome == game::BattleOutcome::Lost;
        timeout += result.outcome == game::BattleOutcome::Timeout;
        gameSeconds += result.duration;
        {
            // The workers' wait condition reads `printed`. Changing it under the lock keeps a
            // worker from testing the old value and then missing the wake-up that follows.
            std::lock_guard lock(mutex);
            ++printed;
        }
        changed.notify_all();
        auto now = std::chrono::steady_clock::now();
        if (now - lastProgress > ProgressInterval)
        {
            std::fprintf(stderr, "roadsquad-sim: %d of %d battles done\n", printed, options.runs);
            lastProgress = now;
        }
    }
    // Once every run is printed, `next` has reached the number of runs, so each worker returns at
    // its next look and the joins end.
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
    // The cast avoids integer division: 3 wins in 4 runs give 0.75, not 0.
    summary["win_rate"] = static_cast<double>(won) / options.runs;
    summary["mean_duration"] = gameSeconds / options.runs;
    // Game seconds played per second of real time by all workers together: 600 game seconds in 2
    // real seconds give 300. The test avoids a division by zero.
    summary["speed"] = wall > 0.0 ? gameSeconds / wall : 0.0;
    PrintLine(nlohmann::ordered_json{{"summary", summary}}.dump());
    return 0;
}

// Runs on the worker threads and touches just its arguments, so it needs no lock. `seed` is the
// campaign's seed and is the same on every line of that campaign.
std::string CampaignLine(int campaign, std::uint32_t seed, const game::CampaignBattle& battle)
{
    nlohmann::ordered_json line;
    line["campaign"] = campaign;
    line["level"] = battle.level;
    line["attempt"] = battle.attempt;
    line["team"] = battle.result.team;
    line["outcome"] = game::ToString(battle.result.outcome);
    line["duration"] = battle.result.duration;
    line["zombies_spawned"] = battle.result.zombiesSpawned;
    line["peak_zombies"] = battle.result.peakZombies;
    line["framed"] = battle.result.framed;
    // A list of pairs that each begin with a string becomes a JSON object, so "coins" is a nested
    // object with four keys.
    line["coins"] = nlohmann::ordered_json{{"kills", battle.coins.kills},
                                           {"claim", battle.coins.claim},
                                           {"map", battle.coins.map},
                                           {"loss", battle.coins.loss}};
    line["upgrades_bought"] = battle.upgradesBought;
    line["seed"] = seed;
    line["spent"] = battle.spent;
    line["currency"] = battle.currency;
    line["kills"] = battle.result.kills;
    line["abilities_used"] = battle.result.abilitiesUsed;
    return line.dump();
}

// Turns 0, which stands for "none", into JSON null: a campaign that never got stuck prints
// "stuck_at": null, while 12 prints as 12.
nlohmann::ordered_json NullOr(int value)
{
    return value == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value);
}

// The middle of the sorted values (the mean of the two middle ones for an even count).
double Median(std::vector<double> values)
{
    // Without this, `half - 1` would wrap around for an empty list and index far outside it.
    if (values.empty())
    {
        return 0.0;
    }
    // `values` is a copy, so sorting it leaves the caller's list as it was.
    std::sort(values.begin(), values.end());
    // For 1, 2, 3, 10 `half` is 2 and the result is (2 + 3) / 2 = 2.5. For five values `half` is
    // again 2, which is the middle one.
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

// The nearest-rank 90th percentile: the smallest value at least 90 % of the values do not exceed.
double Percentile90(std::vector<double> values)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // Ranks count from 1 and the index below from 0. Twelve values give 10.8, rounded up to rank
    // 11, so index 10 is returned and one value lies beyond it. The lower bound of 1 keeps the
    // subtraction from wrapping.
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// Works like RunBattles, except that a campaign's lines can be printed before it ends. Workers
// append lines to the slot of their campaign, and this thread empties the slot of the campaign
// numbered `printed` until it is done, then moves on. The mutex guards `slots`, `next` and
// `printed`.
int RunCampaigns(const game::SimOptions& options, int threads)
{
    // What one campaign has produced so far. `lines` keeps the printed lines too until the slot is
    // erased, and `result` means something only once `done` is set.
    struct Slot
    {
        std::vector<std::string> lines;
        bool done = false;
        game::CampaignResult result;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Slot> slots;
    int next = 0;
    int printed = 0;
    // Atomic because workers raise it outside the lock. It feeds the progress line and nothing
    // else, so it may run ahead of what is printed.
    std::atomic<int> battles{0};
    const std::shared_ptr<const engine::AssetSource> assets = engine::Assets::Source();
    std::vector<std::thread> workers;
    for (int t = 0; t < std::min(threads, options.campaigns); ++t)
    {
        workers.emplace_back(
            [&]
            {
                while (true)
                {
                    int campaign = 0;
                    {
                        std::unique_lock lock(mutex);
                        changed.wait(
                            lock,
                            [&] { return next >= options.campaigns || next - printed < CampaignWindow; });
                        if (next >= options.campaigns)
                        {
                            return;
                        }
                        campaign = next++;
                        // The subscript alone creates the empty slot, under the same lock as the
                        // claim.
                        slots[campaign];
                    }
                    game::CampaignRequest request;
                    request.seed = game::BattleSimulation::SeedOf(options.seed, campaign);
                    request.lastLevel = options.lastLevel;
                    request.maxAttempts = options.maxAttempts;
                    request.teamPolicy = options.teamPolicy;
                    request.spend = options.spend;
                    request.abilities = options.abilities;
                    request.maxTime = options.maxTime;
                    request.assets = assets;
                    game::CampaignResult result = game::CampaignSimulation::Run(
                        request,
                        [&](const game::CampaignBattle& battle)
                        {
                            // Built before the lock is taken, so other threads wait just for the
                            // move into the slot.
                            std::string line = CampaignLine(campaign, request.seed, battle);
                            {
                                std::lock_guard lock(mutex);
                                slots[campaign].lines.push_back(std::move(line));
                            }
                            ++battles;
                            changed.notify_all();
                        });
                    {
                        // The result and the flag change under one lock, so a printer that sees
                        // `done` also finds the result in place.
                        std::lock_guard lock(mutex);
                        Slot& slot = slots[campaign];
                        slot.result = std::move(result);
                        slot.done = true;
                    }
                    changed.notify_all();
                }
            });
    }

    // A campaign's lines come out as it plays them while it is the oldest one not yet printed.
    std::vector<game::CampaignResult> results;
    // How many lines of the current campaign have been taken for printing. It belongs to campaign
    // `printed` and goes back to 0 when that number moves on.
    std::size_t linesPrinted = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (printed < options.campaigns)
    {
        std::vector<std::string> lines;
        bool done = false;
        game::CampaignResult result;
        {
            std::unique_lock lock(mutex);
            // The time limit lets the progress line below appear even when a long battle yields
            // nothing. After a timeout `lines` stays empty, `done` stays false and the loop comes
            // round again.
            changed.wait_for(lock, ProgressInterval,
                             [&]
                             {
                                 auto slot = slots.find(printed);
                                 return slot != slots.end() &&
                                        (slot->second.lines.size() > linesPrinted || slot->second.done);
                             });
            // Looked up afresh, because after a timeout the slot may not exist yet.
            auto slot = slots.find(printed);
            if (slot != slots.end())
            {
                // Copies just the new lines: with 5 in the slot and 3 already taken, the last 2.
                // They are printed after the lock is released, so slow output does not hold up the
                // workers.
                lines.assign(slot->second.lines.begin() + static_cast<std::ptrdiff_t>(linesPrinted),
                             slot->second.lines.end());
                linesPrinted = slot->second.lines.size();
                done = slot->second.done;
                // The last lines and the flag are taken in the same pass, so the campaign's
                // summary follows its final battle. The result must be moved out before the slot
                // is erased.
                if (done)
                {
                    result = std::move(slot->second.result);
                    slots.erase(slot);
                }
            }
        }
        for (const std::string& line : lines)
        {
            PrintLine(line);
        }
        if (done)
        {
            // Checked after printing, so the battles this campaign did finish are out before the
            // program ends with 1.
            if (!result.problem.empty())
            {
                std::fprintf(stderr, "roadsquad-sim: campaign %d: the battle cannot start: %s\n", printed,
                             result.problem.c_str());
                Quit(1);
            }
            nlohmann::ordered_json summary;
            summary["campaign"] = printed;
            summary["battles"] = result.battles;
            summary["hours"] = result.gameSeconds / 3600.0;
            summary["attempts"] = result.attempts;
            summary["stuck_at"] = NullOr(result.stuckAt);
            PrintLine(nlohmann::ordered_json{{"campaign_summary", summary}}.dump());
            // Kept for the totals at the end. The move comes after the summary has read the
            // result, and `problem` is known to be empty here.
            results.push_back(std::move(result));
            linesPrinted = 0;
            {
                std::lock_guard lock(mutex);
                ++printed;
            }
            changed.notify_all();
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastProgress > ProgressInterval)
        {
            std::fprintf(stderr, "roadsquad-sim: %d battles played, %d of %d campaigns done\n",
                         battles.load(), printed, options.campaigns);
            lastProgress = now;
        }
    }
    for (std::thread& worker : workers)
    {
        worker.join();
    }

    nlohmann::ordered_json medians = nlohmann::ordered_json::array();
    nlohmann::ordered_json p90s = nlohmann::ordered_json::array();
    // Reads indexes 0 to 26 of every campaign's attempts, so each must hold at least 27 entries.
    // Both output arrays get one entry per index, in the same order.
    for (std::size_t level = 0; level < 27; ++level)
    {
        std::vector<double> attempts;
        for (const game::CampaignResult& result : results)
        {
            attempts.push_back(result.attempts[level]);
        }
        medians.push_back(Median(attempts));
        p90s.push_back(Percentile90(attempts));
    }
    std::vector<double> battleCounts;
    std::vector<double> hours;
    int stuck = 0;
    for (const game::CampaignResult& result : results)
    {
        battleCounts.push_back(result.battles);
        hours.push_back(result.gameSeconds / 3600.0);
        // Uses the same rule as NullOr: 0 means the campaign did not get stuck.
        stuck += result.stuckAt != 0 ? 1 : 0;
    }
    nlohmann::ordered_json summary;
    summary["campaigns"] = options.campaigns;
    summary["median_attempts"] = medians;
    summary["p90_attempts"] = p90s;
    summary["median_battles"] = Median(battleCounts);
    summary["median_hours"] = Median(hours);
    summary["stuck"] = stuck;
    PrintLine(nlohmann::ordered_json{{"summary", summary}}.dump());
    return 0;
}

} // namespace

// Returns 2 when the arguments or the resource tree are wrong and 0 when the work is done;
// failures during the runs leave through Quit with 1. The order matters: the asset root and the
// content must be set up before the options are checked and before either runner fetches the asset
// source.
int main(int argc, char** argv)
{
    // Battles talk a lot; only warnings and errors reach the terminal.
    engine::Log::SetLevel(engine::LogLevel::Warning);
    // Skips the program name. The views point into argv, which lasts as long as the program.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    game::SimParse parse = game::ParseSimOptions(args, ROADSQUAD_DEFAULT_ASSETS_DIR);
    if (!parse.options)
    {
        std::fprintf(stderr, "roadsquad-sim: %s (see roadsquad-sim --help)\n", parse.error.c_str());
        return 2;
    }
    game::SimOptions options = *parse.options;
    // Answered before the directory is looked at, so the help appears even without a resource
    // tree.
    if (options.help)
    {
        std::fputs(game::SimUsage(), stdout);
        return 0;
    }
    if (!std::filesystem::is_directory(options.assets))
    {
        std::fprintf(stderr, "roadsquad-sim: the resource tree \"%s\" does not exist\n",
                     options.assets.c_str());
        return 2;
    }
    engine::Assets::SetRoot(options.assets);
    // The checks read records, whose types the game's content registers.
    game::Game::RegisterContent();
    if (std::string problem = game::CheckSimOptions(options); !problem.empty())
    {
        std::fprintf(stderr, "roadsquad-sim: %s (see roadsquad-sim --help)\n", problem.c_str());
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown; that becomes 1.
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    int threads = options.threads == 0 ? cores : options.threads;
    // Asking for 32 threads on 8 cores runs 8. The notice goes to stderr, so the results on stdout
    // stay pure JSON lines.
    if (threads > cores)
    {
        std::fprintf(stderr, "roadsquad-sim: --threads %d is more than the %d cores; %d threads run\n",
                     threads, cores, cores);
        threads = cores;
    }
    return options.mode == game::SimMode::Campaign ? RunCampaigns(options, threads)
                                                   : RunBattles(options, threads);
}
