// The simulator binary as a balancing script would call it.

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{

struct SimulatorRun
{
    int exitCode = -1;
    std::vector<std::string> lines; // stdout
};

SimulatorRun RunSimulator(const std::string& arguments)
{
    std::string command = std::string(ROADSQUAD_SIM_BINARY) + " " + arguments + " 2>/dev/null";
    SimulatorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return run;
    }
    std::string output;
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
    {
        output.append(buffer, read);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream stream(output);
    std::string line;
    while (std::getline(stream, line))
    {
        run.lines.push_back(line);
    }
    return run;
}

// A battle line without the wall-clock field, which is the only one allowed to differ.
std::string WithoutWallTime(const std::string& line)
{
    nlohmann::json json = nlohmann::json::parse(line);
    json.erase("wall_seconds");
    return json.dump();
}

TEST(SimulatorBinary, PrintsOneLinePerBattleAndTheSameLinesWhateverTheThreadCount)
{
    SimulatorRun one = RunSimulator("--level 1 --runs 3 --threads 1 --max-time 3 --seed 7");
    SimulatorRun three = RunSimulator("--level 1 --runs 3 --threads 3 --max-time 3 --seed 7");
    ASSERT_EQ(one.exitCode, 0);
    ASSERT_EQ(three.exitCode, 0);
    ASSERT_EQ(one.lines.size(), 4u);
    ASSERT_EQ(three.lines.size(), 4u);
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
        EXPECT_LE(battle["peak_zombies"].get<int>(), battle["zombies_spawned"].get<int>());
        EXPECT_GE(battle["framed"].get<double>(), 0.0);
        EXPECT_LE(battle["framed"].get<double>(), 1.0);
    }
    EXPECT_EQ(first["team"], nlohmann::json::array({"0_Rifle"})) << "the first-run team by default";
    nlohmann::json summary = nlohmann::json::parse(one.lines[3]);
    ASSERT_TRUE(summary.contains("summary"));
    EXPECT_EQ(summary["summary"]["runs"], 3);
}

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
        for (const char* watched : {"wall_seconds", "peak_zombies", "framed"})
        {
            json.erase(watched);
        }
        if (json.contains("summary"))
        {
            json["summary"].erase("speed");
        }
        if (!joined.empty())
        {
            joined += '\n';
        }
        joined += json.dump();
    }
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : joined)
    {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

struct PinnedBatch
{
    const char* name;
    const char* arguments;
    std::uint64_t playHash;
};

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
    char hex[24];
    std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(hash));
    EXPECT_EQ(hash, GetParam().playHash) << "play hash " << hex << " of:\n" << printed;
}

INSTANTIATE_TEST_SUITE_P(
    Batches, SimulatorPinnedPlay,
    testing::Values(PinnedBatch{"Level1", "--level 1 --runs 10 --seed 7", 0x0e5e8a1cbfdab1e6ull},
                    PinnedBatch{"Level9TwoUnits", "--level 9 --runs 10 --seed 7 --team 0_Rifle,1_Rocketeer",
                                0x4ef5f22c1cf16619ull}),
    [](const testing::TestParamInfo<PinnedBatch>& batch) { return std::string(batch.param.name); });

class SimulatorFlags : public testing::TestWithParam<const char*>
{
};

TEST_P(SimulatorFlags, AWrongArgumentExitsWithTwoAndPrintsNoBattle)
{
    SimulatorRun run = RunSimulator(GetParam());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Arguments, SimulatorFlags,
                         testing::Values("--level 0", "--level 28", "--level \"Level Settings/Nowhere\"",
                                         "--team 0_Rifle,Nobody", "--runs many", "--seed -1", "--max-time 0",
                                         "--abilities sometimes", "--frobnicate"));

} // namespace
