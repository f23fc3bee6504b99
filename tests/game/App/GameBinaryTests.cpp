// The real game binary, started as a player would start it.

#include "engine/save/SaveStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct RunResult
{
    // Stays -1 when the pipe cannot be opened, and is -1 too when the shell did not end by
    // exiting, so it matches no real exit code.
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

// Starts the game through the shell and waits for its end. The environment text is put directly
// before the binary's path, so it must end with a space, as in "env -u DISPLAY ".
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
    // Reads until the output is closed, and only then calls pclose; closing the pipe early would
    // lose the rest and could stop the game with SIGPIPE.
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
    {
        result.output.append(buffer, read);
    }
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Gives each test its own data directory, where the game leaves its log, save and analytics for
// the test to read afterwards.
class GameBinary : public testing::Test
{
protected:
    fs::path dataDirectory;
    void SetUp() override
    {
        // A random number in the name keeps test processes running side by side apart. The
        // directory is not created here, as the game does that itself.
        std::random_device random;
        dataDirectory = fs::temp_directory_path() / ("roadsquad-app-" + std::to_string(random()));
        fs::remove_all(dataDirectory);
    }
    void TearDown() override { fs::remove_all(dataDirectory); }

    // Returns an empty string when there is no log, so a game that never started shows up as a
    // message that was not found.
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
    // find gives the first position of each message, so comparing positions checks the order of
    // the steps: bus, offline manager, boot wait, menu.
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
    // The search starts at the length of the first run's log, which holds that message itself, so
    // a hit can come from the second run alone.
    EXPECT_EQ(bothRuns.find("first run", log.size()), std::string::npos) << "the set-up ran only once";

    // Opened after both games have ended, so it reads what they really left on disk.
    auto store = engine::OpenSqliteSaveStore((dataDirectory / "save.db").string());
    ASSERT_TRUE(store);
    std::optional<engine::SaveValue> flag = store->Load("gmsintlzd");
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(std::get<std::int32_t>(*flag), 1);
    EXPECT_TRUE(store->Exists("TMP_LTO")) << "ending the run counts as going offline";
}

TEST_F(GameBinary, HeadlessLevelFlagGoesThroughTheMenuIntoThatBattle)
{
    // Level 10 is the first level of Location 2, so the numbers run on across locations and the
    // first one holds nine levels.
    RunResult run = RunGame("--headless --level 10 --frames 240 --data-dir " + dataDirectory.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string log = Log();
    std::size_t menu = log.find("loading scene \"Main Menu\"");
    std::size_t firstRun = log.find("first run");
    std::size_t start = log.find("starting the battle of \"Level Settings/Location 2/Level 1\"");
    std::size_t battle = log.find("loading scene \"Gameplay\"");
    ASSERT_NE(start, std::string::npos) << log;
    ASSERT_NE(battle, std::string::npos) << log;
    // menu and firstRun need no check of their own: npos is the largest size_t, so a missing
    // message makes one of these comparisons fail.
    EXPECT_LT(menu, firstRun);
    EXPECT_LT(firstRun, start);
    EXPECT_LT(start, battle);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

TEST_F(GameBinary, ABattleOfLevelOneReportsTheServicesStartingAndNoLevelEvents)
{
    RunResult run = RunGame("--headless --level 1 --frames 600 --data-dir " + dataDirectory.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(Log().find("loading scene \"Gameplay\""), std::string::npos) << Log();
    std::ifstream file(dataDirectory / "analytics.jsonl");
    std::vector<std::string> kinds;
    for (std::string line; std::getline(file, line);)
    {
        EXPECT_EQ(line.find("level_"), std::string::npos) << line;
        // Keeps the text up to the first comma, so the kind has to be the first field of the line
        // for the comparison below to work.
        kinds.push_back(line.substr(0, line.find(',')));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{R"({"kind":"activate")", R"({"kind":"initialize")",
                                               R"({"kind":"activate_app")"}));
}

TEST_F(GameBinary, WithoutADisplayTheWindowedGameSaysWhatToDoInOneLineAndExitsWithOne)
{
    // Takes away the variables by which a display would be found, so the test behaves the same on
    // a desktop and on a machine without one. --headless is left out to ask for a window.
    RunResult run = RunGame("--frames 1 --data-dir " + dataDirectory.string(),
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("xvfb-run ./run"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

// Scripted headless runs: the script lives next to the data directory, which the game makes.
class ScriptedGameBinary : public GameBinary
{
protected:
    fs::path scriptPath;
    void SetUp() override
    {
        GameBinary::SetUp();
        // Kept outside the data directory because the test of a refused script relies on that
        // directory not existing.
        scriptPath = dataDirectory.string() + ".script";
    }
    void TearDown() override
    {
        fs::remove(scriptPath);
        GameBinary::TearDown();
    }
    // The stream is a temporary that closes at the end of its statement, so the script is complete
    // on disk before the game starts. The step of 1/16 s is exact in binary, so script times fall
    // on whole frames: 1 s is frame 16.
    RunResult RunScript(const std::string& script, const std::string& arguments = "")
    {
        std::ofstream(scriptPath) << script;
        return RunGame("--headless --step 0.0625 --script " + scriptPath.string() + " --data-dir " +
                       dataDirectory.string() + " " + arguments);
    }
    // The dump lines among the output (the log's lines start with '[').
    static std::vector<nlohmann::ordered_json> Dumps(const std::string& output)
    {
        // ordered_json keeps the keys in the order written, which the test of the dump format
        // compares.
        std::vector<nlohmann::ordered_json> dumps;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
        {
            if (!line.empty() && line[0] == '{')
            {
                dumps.push_back(nlohmann::ordered_json::parse(line));
            }
        }
        return dumps;
    }
};

TEST_F(ScriptedGameBinary, AWrongScriptIsRefusedBeforeTheGameStartsNamingFileAndLine)
{
    RunResult run = RunScript("0 dump\n# fine so far\n2 tap 1 2 3\n");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(scriptPath.string() + ":3: tap takes"), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(fs::exists(dataDirectory)) << "the game started";

    fs::path missing = dataDirectory.string() + ".missing";
    RunResult unreadable =
        RunGame("--headless --script " + missing.string() + " --data-dir " + dataDirectory.string());
    EXPECT_EQ(unreadable.exitCode, 2) << unreadable.output;
    EXPECT_NE(unreadable.output.find(missing.string() + ": the script cannot be read"), std::string::npos)
        << unreadable.output;
    EXPECT_FALSE(fs::exists(dataDirectory)) << "the game started";
}

TEST_F(ScriptedGameBinary, DumpsShowTimeAndSceneAndQuitEndsTheRunWithZeroAfterSaving)
{
    // 1/16 s frames: the dumps are at frames 8 and 48, the quit at frame 64 (the boot waits 1 s).
    RunResult run = RunScript("0.5 dump\n3 dump # the menu is up\n4 quit\n5 dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::ordered_json> dumps = Dumps(run.output);
    // The third dump, at 5 s, lies after the quit at 4 s and never runs.
    ASSERT_EQ(dumps.size(), 2u) << run.output;
    EXPECT_EQ(dumps[0]["time"], 0.5);
    EXPECT_EQ(dumps[0]["scene"], "Boot");
    EXPECT_EQ(dumps[0]["ui"], nlohmann::ordered_json::array());
    EXPECT_EQ(dumps[1]["time"], 3.0);
    EXPECT_EQ(dumps[1]["scene"], "Main Menu");
    EXPECT_EQ(std::vector<std::string>({"time", "scene", "ui"}),
              std::vector<std::string>({dumps[1].begin().key(), std::next(dumps[1].begin()).key(),
                                        std::next(dumps[1].begin(), 2).key()}));
    EXPECT_NE(Log().find("stopped after 64 frames"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(dataDirectory / "save.db"));
    EXPECT_EQ(Log().find("[error]"), std::string::npos) << Log();
}

TEST_F(ScriptedGameBinary, ATapOnANameNotShownLogsItAndExitsWithThreeAtOnce)
{
    // A tap on a point names no element and passes; a tap by name needs a visible one. It fails at
    // 1 s, frame 16, well before the cap of 100 frames and the quit at 9 s.
    RunResult run = RunScript("0 tap 270 480\n1 tap \"Play Button\"\n9 quit\n", "--frames 100");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    std::string log = Log();
    EXPECT_NE(log.find("[error] [script] line 2: tap \"Play Button\""), std::string::npos) << log;
    EXPECT_NE(log.find("stopped after 16 frames"), std::string::npos) << log;
}

TEST_F(ScriptedGameBinary, WithDebugF1OpensTheConsoleWhoseResetEndsTheRunWithZeroAndWithoutItThereIsNone)
{
    // The menu is up at 3 s; the reset quits at once, long before the last dump.
    const std::string script = "3 key f1\n3.5 dump\n4 tap \"Reset Game\"\n9 dump\n";
    RunResult run = RunScript(script, "--debug");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<nlohmann::ordered_json> dumps = Dumps(run.output);
    ASSERT_EQ(dumps.size(), 1u) << run.output;
    std::vector<std::string> names;
    for (const auto& element : dumps[0]["ui"])
    {
        names.push_back(element["name"]);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Debug Console"), names.end()) << dumps[0].dump();
    EXPECT_NE(std::find(names.begin(), names.end(), "Reset Game"), names.end()) << dumps[0].dump();
    EXPECT_NE(Log().find("deleting all saved data"), std::string::npos) << Log();

    // The same script on the same directory: without --debug, f1 opens nothing, the named tap
    // finds no element and the run ends with 3.
    RunResult without = RunScript(script);
    EXPECT_EQ(without.exitCode, 3) << without.output;
    EXPECT_NE(Log().find("tap \"Reset Game\": no visible"), std::string::npos) << Log();
}

TEST_F(GameBinary, HelpListsEveryFlag)
{
    RunResult run = RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    // Besides the flags, the list holds the script command for the console key and the hint for
    // running without a display.
    for (const char* flag :
         {"--level", "--headless", "--frames", "--step", "--screenshot", "--info", "--debug", "--script",
          "key f1", "--size", "--data-dir", "--assets", "--help", "xvfb-run ./run"})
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

// Goes through the real process to check the exit code, which the parser's own tests cannot see.
// --headless keeps a flag that is wrongly accepted from opening a window.
TEST_P(GameBinaryFlags, AWrongFlagIsNamedInOneLineAndExitsWithTwo)
{
    RunResult result = RunGame(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find(GetParam().mentions), std::string::npos) << result.output;
}

// In the last case 0x960 is a width of zero, not a hexadecimal number.
INSTANTIATE_TEST_SUITE_P(Flags, GameBinaryFlags,
                         testing::Values(BadFlagCase{"--headless --frobnicate", "--frobnicate"},
                                         BadFlagCase{"--headless --frames many", "--frames"},
                                         BadFlagCase{"--headless --frames", "--frames"},
                                         BadFlagCase{"--headless --step 0", "--step"},
                                         BadFlagCase{"--headless --step 0.25", "0.001 to 0.1"},
                                         BadFlagCase{"--headless --level 99", "--level"},
                                         BadFlagCase{"--headless --script", "--script"},
                                         BadFlagCase{"--headless --size 540", "--size"},
                                         BadFlagCase{"--headless --size 0x960", "--size"}));

} // namespace
