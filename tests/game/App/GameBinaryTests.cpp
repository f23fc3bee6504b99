// The real game binary, started as a player would start it.

#include "engine/save/SaveStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{

struct RunResult
{
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

RunResult RunGame(const std::string& arguments, const std::string& environment = "")
{
    std::string command = environment + std::string(ROADSQUAD_GAME_BINARY) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return result;
    }
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
    {
        result.output.append(buffer, read);
    }
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class GameBinary : public testing::Test
{
protected:
    fs::path dataDirectory;
    void SetUp() override
    {
        std::random_device random;
        dataDirectory = fs::temp_directory_path() / ("roadsquad-app-" + std::to_string(random()));
        fs::remove_all(dataDirectory);
    }
    void TearDown() override { fs::remove_all(dataDirectory); }

    std::string Log() const
    {
        std::ifstream file(dataDirectory / "roadsquad.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(GameBinary, HeadlessRunBootsToTheMenuAndTheSecondRunFindsTheFirstRunFlag)
{
    std::string arguments = "--headless --frames 120 --data-dir " + dataDirectory.string();
    RunResult first = RunGame(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.output;

    std::string log = Log();
    std::size_t bus = log.find("PubSubManager.Initialize");
    std::size_t offline = log.find("OfflineManager.Initialize");
    std::size_t boot = log.find("boot wait of 1000 ms is over");
    std::size_t menu = log.find("loading scene \"Main Menu\"");
    ASSERT_NE(bus, std::string::npos) << log;
    ASSERT_NE(offline, std::string::npos) << log;
    ASSERT_NE(boot, std::string::npos) << log;
    ASSERT_NE(menu, std::string::npos) << log;
    EXPECT_LT(bus, offline);
    EXPECT_LT(offline, boot);
    EXPECT_LT(boot, menu);
    EXPECT_NE(log.find("first run"), std::string::npos);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    RunResult second = RunGame(arguments);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::string bothRuns = Log();
    EXPECT_EQ(bothRuns.find("first run", log.size()), std::string::npos) << "the set-up ran only once";

    auto store = engine::OpenSqliteSaveStore((dataDirectory / "save.db").string());
    ASSERT_TRUE(store);
    std::optional<engine::SaveValue> flag = store->Load("gmsintlzd");
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(std::get<std::int32_t>(*flag), 1);
    EXPECT_TRUE(store->Exists("TMP_LTO")) << "ending the run counts as going offline";
}

TEST_F(GameBinary, HeadlessLevelFlagGoesThroughTheMenuIntoThatBattle)
{
    RunResult run = RunGame("--headless --level 10 --frames 240 --data-dir " + dataDirectory.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string log = Log();
    std::size_t menu = log.find("loading scene \"Main Menu\"");
    std::size_t firstRun = log.find("first run");
    std::size_t start = log.find("starting the battle of \"Level Settings/Location 2/Level 1\"");
    std::size_t battle = log.find("loading scene \"Gameplay\"");
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(battle, std::string::npos) << log;
    EXPECT_LT(menu, firstRun);
    EXPECT_LT(firstRun, start);
    EXPECT_LT(start, battle);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

TEST_F(GameBinary, WithoutADisplayTheWindowedGameSaysWhatToDoInOneLineAndExitsWithOne)
{
    RunResult run = RunGame("--frames 1 --data-dir " + dataDirectory.string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run ./run"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST_F(GameBinary, HelpListsEveryFlag)
{
    RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* flag : {"--level", "--headless", "--frames", "--step", "--screenshot", "--info",
                             "--data-dir", "--assets", "--help", "xvfb-run ./run"})
    {
        EXPECT_NE(run.output.find(flag), std::string::npos) << flag;
    }
}

struct BadFlagCase
{
    const char* arguments;
    const char* mentions;
};

void PrintTo(const BadFlagCase& c, std::ostream* out)
{
    *out << c.arguments;
}

class GameBinaryFlags : public testing::TestWithParam<BadFlagCase>
{
};

TEST_P(GameBinaryFlags, AWrongFlagIsNamedInOneLineAndExitsWithTwo)
{
    RunResult result = RunGame(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().mentions), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Flags, GameBinaryFlags,
                         testing::Values(BadFlagCase{"--headless --frobnicate", "--frobnicate"},
                                         BadFlagCase{"--headless --frames many", "--frames"},
                                         BadFlagCase{"--headless --frames", "--frames"},
                                         BadFlagCase{"--headless --step 0", "--step"},
                                         BadFlagCase{"--headless --level 99", "--level"}));

} // namespace
