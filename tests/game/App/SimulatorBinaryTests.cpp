// The simulator binary as a balancing script would call it.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// What one call of the binary left behind. The exit code stays -1 when the process could not be
// started or did not exit by itself, such as after a crash, so it can't be taken for one of the
// codes 0, 1 and 2 the tests expect.
struct SimulatorRun
{
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
    std::vector<std::string> errors; // stderr
};

// Splits at newlines. A newline at the very end adds no empty line, so "a\nb\n" gives two lines,
// while blank lines in between are kept; the line counts in the tests rely on this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
    return lines;
}

// Runs the binary through the shell and waits for it to end. The arguments go into the command as
// they are, so a caller has to quote names with spaces and may also add a redirection. popen
// returns only one stream, so stderr takes the way through a temporary file.
SimulatorRun RunSimulator(const std::string& arguments)
{
    // The process id keeps apart test programs that run at the same time, and the counter keeps
    // apart the calls within one of them, so no two runs share an error file.
    static std::atomic<int> runs{0};
    const std::string errorPath = testing::TempDir() + "roadsquad-sim-" + std::to_string(getpid()) + "-" +
                                  std::to_string(runs++) + ".err";
    std::string command = std::string(ROADSQUAD_SIM_BINARY) + " " + arguments + " 2>" + errorPath;
    SimulatorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return run;
    }
    std::string output;
    char buffer[4096];
    // Reads until the stream ends before closing it. A child with more output than the pipe holds
    // would otherwise be stopped while still writing.
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
    {
        output.append(buffer, read);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.lines = Lines(output);
    std::ifstream errors(errorPath);
    // pclose has waited for the process by now, so the file holds all it wrote to stderr.
    run.errors = Lines(std::string(std::istreambuf_iterator<char>(errors), {}));
    std::remove(errorPath.c_str());
    return run;
}

// A battle line without the wall-clock field, which is the only one allowed to differ.
std::string WithoutWallTime(const std::string& line)
{
    // Parsing and dumping again also sorts the keys, so the comparison is about the values and not
    // the order of the fields.
    nlohmann::json json = nlohmann::json::parse(line);
    json.erase("wall_seconds");
    return json.dump();
}

// Runs the same three battles on one thread and on three. Equal lines at equal places show that
// neither the results nor their order depend on which thread finishes first.
TEST(SimulatorBinary, PrintsOneLinePerBattleAndTheSameLinesWhateverTheThreadCount)
{
    SimulatorRun one = RunSimulator("--level 1 --runs 3 --threads 1 --max-time 3 --seed 7");
    SimulatorRun three = RunSimulator("--level 1 --runs 3 --threads 3 --max-time 3 --seed 7");
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(three.exitCode, 0);
    ASSERT_EQ(one.lines.size(), 4u);
    ASSERT_EQ(three.lines.size(), 4u);
    // Compares only the three battles: the fourth line is the summary, whose speed depends on the
    // clock and differs between runs.
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(WithoutWallTime(one.lines[i]), WithoutWallTime(three.lines[i])) << i;
    }
    nlohmann::json first = nlohmann::json::parse(one.lines[0]);
    for (const char* field :
         {"level", "team", "upgrades", "seed", "outcome", "duration", "kills", "zombies_spawned",
          "peak_zombies", "framed", "currency_earned", "units_alive", "wall_seconds"})
    {
        EXPECT_TRUE(first.contains(field)) << field;
    }
    EXPECT_EQ(first["seed"], 7) << "the first battle uses the given seed, so any printed seed replays";
    for (const std::string& line : one.lines)
    {
        nlohmann::json battle = nlohmann::json::parse(line);
        if (battle.contains("summary"))
        {
            continue;
        }
        // The zombies present at one moment can't outnumber those spawned over the whole battle,
        // and `framed` is checked as a share between 0 and 1.
        EXPECT_LE(battle["peak_zombies"].get<int>(), battle["zombies_spawned"].get<int>());
        EXPECT_GE(battle["framed"].get<double>(), 0.0);
        EXPECT_LE(battle["framed"].get<double>(), 1.0);
    }
    EXPECT_EQ(first["team"], nlohmann::json::array({"0_Rifle"})) << "the first-run team by default";
    nlohmann::json summary = nlohmann::json::parse(one.lines[3]);
    ASSERT_TRUE(summary.contains("summary"));
    EXPECT_EQ(summary["summary"]["runs"], 3);
}

// Repeats the comparison between thread counts with abilities in use, since the automatic player's
// decisions must also depend on the seed alone.
TEST(SimulatorBinary, AnAutomaticPlayerFiresTheAbilitiesAndTheLinesStayTheSameWhateverTheThreadCount)
{
    const std::string arguments = "--level 1 --team 0_Rifle,2_Sniper --upgrades 19 --abilities auto --runs 2 "
                                  "--max-time 15 --seed 3";
    SimulatorRun one = RunSimulator(arguments + " --threads 1");
    SimulatorRun two = RunSimulator(arguments + " --threads 2");
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(two.exitCode, 0);
    ASSERT_EQ(one.lines.size(), 3u);
    ASSERT_EQ(two.lines.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(WithoutWallTime(one.lines[i]), WithoutWallTime(two.lines[i])) << i;
        nlohmann::json battle = nlohmann::json::parse(one.lines[i]);
        EXPECT_EQ(battle["abilities"], "auto");
        EXPECT_GE(battle["abilities_used"].get<int>(), 2) << "both abilities are ready within the time";
    }
    // A run without the option shows the default. at(0) throws when nothing was printed, which
    // fails the test instead of reading past the end.
    nlohmann::json plain = nlohmann::json::parse(RunSimulator("--level 1 --runs 1 --max-time 3").lines.at(0));
    EXPECT_EQ(plain["abilities"], "none");
    EXPECT_EQ(plain["abilities_used"], 0);
}

// The lines without their timing fields (a battle's wall_seconds, the summary's speed) and without
// what only watches the battle (peak_zombies, framed: a camera change moves framed without changing
// play), each dumped again and joined by '\n', hashed with 64-bit FNV-1a: what a change of the
// game's play shows up in.
std::uint64_t PlayHash(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
    {
        nlohmann::json json = nlohmann::json::parse(line);
        // Erasing a key that is absent does nothing, so the summary line can pass through the same
        // loop as the battles.
        for (const char* watched : {"wall_seconds", "peak_zombies", "framed"})
        {
            json.erase(watched);
        }
        if (json.contains("summary"))
        {
            json["summary"].erase("speed");
        }
        // Puts the separator only between lines, not before the first or after the last; the
        // pinned hashes depend on this exact text.
        if (!joined.empty())
        {
            joined += '\n';
        }
        joined += json.dump();
    }
    std::uint64_t hash = 14695981039346656037ull;
    // The bytes are taken as unsigned: a negative char would be widened with ones and change the
    // upper bits of the hash. The multiplication is meant to wrap at 64 bits.
    for (unsigned char byte : joined)
    {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

// One batch with the hash its lines must give. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores. A change to the arguments needs a new
// hash as well.
struct PinnedBatch
{
    const char* name;
    const char* arguments;
    std::uint64_t playHash;
};

// Shows the arguments in a failure, so the batch can be run by hand with the same settings.
void PrintTo(const PinnedBatch& batch, std::ostream* out)
{
    *out << batch.arguments;
}

class SimulatorPinnedPlay : public testing::TestWithParam<PinnedBatch>
{
};

// Battles play exactly as they did when the hashes were pinned: a change of behaviour, however small,
// moves a duration, a kill or an outcome and so the hash. Only after a change meant to change play,
// re-pin: run
//   build/debug/tests/game_tests --gtest_filter='Batches/SimulatorPinnedPlay.*'
// and copy the hash each failure prints (with the lines it hashed, worth a look first) into the table.
TEST_P(SimulatorPinnedPlay, PrintsThePinnedLinesApartFromTheTimings)
{
    // Spread over threads to keep the sanitizer build quick; the lines do not depend on it.
    SimulatorRun run = RunSimulator(std::string(GetParam().arguments) + " --threads 5");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 11u) << "ten battles and the summary";
    std::uint64_t hash = PlayHash(run.lines);
    std::string printed;
    for (const std::string& line : run.lines)
    {
        printed += line + '\n';
    }
    // Room for "0x", 16 digits, "ull" and the terminator, 22 characters in all. The text has the
    // form of the literals in the table and can be pasted there as it is.
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(hash));
    // The printed lines are the raw ones, so they still contain the timing and camera fields that
    // the hash leaves out.
    EXPECT_EQ(hash, GetParam().playHash) << "play hash " << hex << " of:\n" << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, SimulatorPinnedPlay,
    testing::Values(PinnedBatch{"Level1", "--level 1 --runs 10 --seed 7", 0xe470c1b02b417560ull},
                    PinnedBatch{"Level9TwoUnits", "--level 9 --runs 10 --seed 7 --team 0_Rifle,1_Rocketeer",
                                0x9f03a84e6f908e70ull}),
    [](const testing::TestParamInfo<PinnedBatch>& batch) { return std::string(batch.param.name); });

// A short campaign as a tuning script runs it: the same lines on one thread and on four, each
// campaign's battles in order with the fields the scripts read, and summaries that add them up.
TEST(SimulatorBinary, ACampaignPrintsItsBattlesInOrderAndTheSameLinesWhateverTheThreadCount)
{
    const std::string arguments =
        "campaign --last-level 3 --campaigns 3 --seed 5 --spend balanced --abilities human";
    SimulatorRun one = RunSimulator(arguments + " --threads 1");
    SimulatorRun four = RunSimulator(arguments + " --threads 4");
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(four.exitCode, 0);
    // Whole lines are compared here, with nothing removed, so a campaign's output must not contain
    // any value taken from the clock.
    EXPECT_EQ(one.lines, four.lines);

    // The fields each battle line must begin with, in this order.
    const std::vector<std::string> battleFields{"campaign", "level",    "attempt",         "team",
                                                "outcome",  "duration", "zombies_spawned", "peak_zombies",
                                                "framed",   "coins",    "upgrades_bought"};
    // From here to `attempts` are the values expected of the campaign being read. Each battle line
    // updates them, and the campaign's summary line is checked against them before they are reset
    // for the next campaign.
    int campaign = 0;
    int nextLevel = 1;
    double held = 0.0; // a fresh save's coins
    int battles = 0;
    double seconds = 0.0;
    std::vector<int> attempts(27, 0);
    ASSERT_FALSE(one.lines.empty());
    // Leaves out the last line, the summary over all campaigns, which is checked after the loop.
    // The assertion above keeps lines.size() from being 0.
    for (std::size_t i = 0; i + 1 < one.lines.size(); ++i)
    {
        // ordered_json keeps the fields as printed; the plain json type would sort them and hide a
        // change of order.
        nlohmann::ordered_json line = nlohmann::ordered_json::parse(one.lines[i]);
        if (line.contains("campaign_summary"))
        {
            const auto& summary = line["campaign_summary"];
            EXPECT_EQ(summary["campaign"], campaign);
            EXPECT_EQ(summary["battles"], battles);
            EXPECT_NEAR(summary["hours"].get<double>(), seconds / 3600.0, 1e-6);
            EXPECT_EQ(summary["attempts"].get<std::vector<int>>(), attempts);
            EXPECT_TRUE(summary["stuck_at"].is_null()) << "the first levels are won in the end";
            ++campaign;
            nextLevel = 1;
            held = 0.0;
            battles = 0;
            seconds = 0.0;
            attempts.assign(27, 0);
            continue;
        }
        std::vector<std::string> names;
        for (const auto& item : line.items())
        {
            names.push_back(item.key());
        }
        // Only the first eleven names are compared, so further fields may follow them, such as
        // `currency` and `spent` read below. The minimum keeps resize from padding a shorter list
        // with empty names.
        names.resize(std::min(names.size(), battleFields.size()));
        EXPECT_EQ(names, battleFields) << one.lines[i];
        EXPECT_EQ(line["campaign"], campaign);
        const int level = line["level"].get<int>();
        EXPECT_EQ(level, nextLevel) << "levels in order, a lost one again";
        attempts[static_cast<std::size_t>(level - 1)]++;
        EXPECT_EQ(line["attempt"], attempts[static_cast<std::size_t>(level - 1)]);
        // Any outcome other than a win, a timeout included, keeps the campaign on the same level,
        // and the next line must then show one more attempt at it.
        nextLevel = line["outcome"] == "won" ? level + 1 : level;
        for (const char* source : {"kills", "claim", "map"})
        {
            EXPECT_TRUE(line["coins"].contains(source)) << source;
        }
        if (line["outcome"] == "won")
        {
            // Kills worth 12.7 coins, for example, must give a claim of 12.
            EXPECT_EQ(line["coins"]["claim"], std::floor(line["coins"]["kills"].get<double>()))
                << "the claim pays the battle's earnings in whole coins";
        }
        const auto& coins = line["coins"];
        // What was held before the battle plus the four sources must equal `currency`, the amount
        // before any spending; the tolerance of 1 leaves room for rounding.
        held += coins["kills"].get<double>() + coins["claim"].get<double>() + coins["map"].get<double>() +
                coins["loss"].get<double>();
        EXPECT_NEAR(line["currency"].get<double>(), held, 1.0) << "every coin has a source: " << one.lines[i];
        // Goes on from the printed amount instead of the sum computed here, so small rounding
        // differences don't add up from battle to battle. With 50 coins and 30 spent, the next
        // battle begins with 20.
        held = line["currency"].get<double>() - line["spent"].get<double>();
        ++battles;
        seconds += line["duration"].get<double>();
    }
    EXPECT_EQ(campaign, 3);
    nlohmann::json summary = nlohmann::json::parse(one.lines.back());
    ASSERT_TRUE(summary.contains("summary"));
    EXPECT_EQ(summary["summary"]["campaigns"], 3);
    EXPECT_EQ(summary["summary"]["median_attempts"].size(), 27u);
    EXPECT_EQ(summary["summary"]["p90_attempts"].size(), 27u);
    EXPECT_EQ(summary["summary"]["stuck"], 0);
}

TEST(SimulatorBinary, AStuckLevelEndsItsCampaignAfterTheAttemptsAllowed)
{
    // Five seconds of game time are too few to win the first level.
    SimulatorRun run = RunSimulator("campaign --last-level 2 --max-attempts 2 --max-time 5 --seed 3");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u) << "two timeouts, the campaign's summary and the summary";
    nlohmann::json summary = nlohmann::json::parse(run.lines[2])["campaign_summary"];
    // Levels are numbered from 1 but the attempts are indexed from 0: level 1 has its two attempts
    // at index 0, and level 2, at index 1, was not reached.
    EXPECT_EQ(summary["stuck_at"], 1);
    EXPECT_EQ(summary["attempts"][0], 2);
    EXPECT_EQ(summary["attempts"][1], 0);
    EXPECT_EQ(nlohmann::json::parse(run.lines[3])["summary"]["stuck"], 1);
}

class SimulatorFlags : public testing::TestWithParam<const char*>
{
};

// Exit code 2 stands for arguments that are refused before a battle starts, while a run that fails
// later exits with 1. A calling script can thus tell its own mistake from a failed run.
TEST_P(SimulatorFlags, AWrongArgumentExitsWithTwoAndPrintsNoBattle)
{
    SimulatorRun run = RunSimulator(GetParam());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
    ASSERT_EQ(run.errors.size(), 1u) << "one line that says what is wrong";
    // rfind with position 0 looks for the prefix only at the start of the line, so the result is 0
    // just when the line begins with it.
    EXPECT_EQ(run.errors[0].rfind("roadsquad-sim: ", 0), 0u) << run.errors[0];
}

TEST(SimulatorBinary, ABattleThatCannotStartExitsWithOneAndSaysWhy)
{
    // A record that exists but is no level: the options pass, the battle does not start.
    SimulatorRun run = RunSimulator("--level \"Unit Settings/0_Rifle\" --max-time 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.empty());
    ASSERT_FALSE(run.errors.empty());
    // Looks at the last line, as other messages may come before the reason. It must name the
    // record that was asked for.
    EXPECT_NE(run.errors.back().find("Unit Settings/0_Rifle"), std::string::npos) << run.errors.back();
}

class SimulatorOutput : public testing::TestWithParam<const char*>
{
};

// Lines that cannot be written are a failed run, not a short one: a script reading the file would
// otherwise take what reached the disk for every result.
TEST_P(SimulatorOutput, ResultsThatCannotBeWrittenExitWithOneAndSaySo)
{
    // On Linux, writes to /dev/full fail as if the disk had no space left. The redirection is part
    // of the arguments, so the shell sends stdout there while stderr still goes to the file that
    // is read back.
    SimulatorRun run = RunSimulator(std::string(GetParam()) + " >/dev/full");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_NE(run.errors.back().find("cannot be written"), std::string::npos) << run.errors.back();
}

// Single battles and campaigns are both covered, because each mode prints its own kind of result
// lines.
INSTANTIATE_TEST_SUITE_P(Modes, SimulatorOutput,
                         testing::Values("--level 1 --max-time 1",
                                         "campaign --last-level 1 --max-attempts 1 --max-time 1"));

// Too many threads is no error: the run exits with 0 and prints its two battles and the summary.
// The remark goes to stderr, so a script that parses stdout is not disturbed.
TEST(SimulatorBinary, MoreThreadsThanCoresRunOnTheCoresAndSaySo)
{
    SimulatorRun run = RunSimulator("--level 1 --runs 2 --max-time 1 --threads 100000");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 3u);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_NE(run.errors[0].find("cores"), std::string::npos) << run.errors[0];
}

// Apart from unknown names and values out of range, the list has options given to the wrong mode,
// such as `--campaigns` without `campaign` and `--runs` with it, and a team that names the same
// unit twice. Level 28 is refused because the campaign has 27 levels.
INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorFlags,
                         testing::Values("--level 0", "--level 28", "--level \"Level Settings/Nowhere\"",
                                         "--team 0_Rifle,Nobody", "--runs many", "--seed -1", "--max-time 0",
                                         "--abilities sometimes", "--frobnicate", "--team 0_Rifle,0_Rifle",
                                         "--upgrades 30", "--campaigns 2", "campaign --runs 2",
                                         "campaign --level 3", "campaign --spend lavishly",
                                         "campaign --team-policy oldest", "campaign --max-attempts 0",
                                         "campaign --last-level 28", "campaign --campaigns none"));

} // namespace
