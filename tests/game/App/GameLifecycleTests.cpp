// How a run of the real game binary ends: a quit signal ends it as a quit does, a killed run keeps
// its log, and a second copy on the same data directory is refused.

#include "engine/save/SaveStore.h"
#include "support/CasePrinting.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using testing_support::PrintTo;

// The game started in the background with its stdout in a pipe; killed and reaped however the test ends.
class RunningGame
{
public:
    // With `withErrors` its stderr goes into the same pipe.
    explicit RunningGame(const std::string& arguments, bool withErrors = false)
    {
        int ends[2] = {-1, -1};
        // With no pipe, id stays -1 and output stays null, which the destructor and Line both
        // allow for.
        if (pipe(ends) != 0)
        {
            return;
        }
        // exec makes the shell replace itself with the game, so id is the game's own process.
        // Without it a signal could end the shell and leave the game running.
        const std::string command = "exec " + std::string(ROADSQUAD_GAME_BINARY) + " " + arguments +
                                    (withErrors ? " 2>&1" : " 2>/dev/null");
        id = fork();
        if (id == 0)
        {
            // In the child the pipe takes the place of stdout, and both original ends are closed
            // so that no spare copy holds the pipe open.
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            close(ends[1]);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached when the shell cannot be started. _exit skips the exit handlers and stream
            // buffers copied from the parent, which a plain exit would run and write a second
            // time. 127 is the shell's own code for a command it could not find.
            _exit(127);
        }
        // Needed for Line to see the end: a read from the pipe keeps waiting while some process,
        // this one included, still holds the writing end.
        close(ends[1]);
        output = fdopen(ends[0], "r");
    }
    ~RunningGame()
    {
        // kill with -1 would signal every process the user may reach, so a game already reaped by
        // Wait, whose id is -1, is skipped.
        if (id > 0)
        {
            kill(id, SIGKILL);
            Wait();
        }
        if (output)
        {
            fclose(output);
        }
    }
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    // The next line the game wrote to stdout, or none once it closed it.
    std::optional<std::string> Line()
    {
        // getline allocates this buffer, and may do so even when it then fails, so it is freed on
        // both paths. The returned line keeps its newline.
        char* text = nullptr;
        std::size_t size = 0;
        const ssize_t length = output ? getline(&text, &size, output) : -1;
        std::optional<std::string> line;
        if (length >= 0)
        {
            line = std::string(text, static_cast<std::size_t>(length));
        }
        free(text);
        return line;
    }

    // To be called before Wait, which resets id to -1.
    void Signal(int signal) const { kill(id, signal); }

    // The wait status once the game has ended.
    int Wait()
    {
        // A signal caught by the test process can interrupt waitpid, so that case is tried again.
        // The status is returned raw, for WIFEXITED and WEXITSTATUS to take apart.
        int status = 0;
        while (waitpid(id, &status, 0) < 0 && errno == EINTR)
        {
        }
        id = -1;
        return status;
    }

private:
    pid_t id = -1;
    FILE* output = nullptr;
};

class GameLifecycle : public testing::Test
{
protected:
    fs::path directory;

    void SetUp() override
    {
        std::random_device random;
        directory = fs::temp_directory_path() / ("roadsquad-lifecycle-" + std::to_string(random()));
        // Made before the launch, because the save is filled first.
        fs::create_directories(directory);
        // Past the tutorials, so the battle meets no pointing hand.
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        ASSERT_TRUE(store);
        for (const char* key : {"mpttrl", "frstuntttcmplt", "frstuupgrdscmplt"})
        {
            store->Save(key, engine::SaveValue(std::int32_t{1}));
        }
    }
    void TearDown() override { fs::remove_all(directory); }

    std::string Arguments(const std::string& more) const
    {
        return "--headless --data-dir " + directory.string() + " " + more;
    }

    std::string Log() const
    {
        std::ifstream file(directory / "roadsquad.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Gives 0 for a save that does not open, a missing key and a value that is not a float alike,
    // so a result of 0 does not prove that the key was written.
    float Saved(const char* key) const
    {
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        const std::optional<engine::SaveValue> value = store ? store->Load(key) : std::nullopt;
        return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : 0.0f;
    }

    // Waits until the log holds `fragment` (the game is running past that point).
    bool LogShows(const std::string& fragment) const
    {
        // 600 tries 50 ms apart give up after about 30 s; a hit ends the wait at once.
        for (int tries = 0; tries < 600; ++tries)
        {
            if (Log().find(fragment) != std::string::npos)
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

struct QuitSignalCase
{
    // Names the test and is looked for in the log, as in "SIGTERM received".
    const char* name;
    int signal;
};

class QuitSignal : public GameLifecycle, public testing::WithParamInterface<QuitSignalCase>
{
};

TEST_P(QuitSignal, AfterAWinEndsTheRunAsAQuitDoesAndTheNextLaunchPaysTheReward)
{
    const fs::path script = directory / "win.txt";
    // Long enough into the battle for kills to have earned a reward, then won through the console.
    std::ofstream(script) << "25 key f1\n25.2 tap \"Complete Level\"\n25.4 tap \"Close Console\"\n26 dump\n";
    // --debug is what lets f1 open the console. No frame limit and no quit are given, so the game
    // is still running when the signal arrives.
    RunningGame game(Arguments("--debug --level 1 --script " + script.string()));
    std::optional<nlohmann::json> win;
    while (std::optional<std::string> line = game.Line())
    {
        // With exceptions turned off, a log line that is not JSON comes back as a discarded value,
        // fails is_object and is passed over.
        nlohmann::json dump = nlohmann::json::parse(*line, nullptr, false);
        if (dump.is_object() && dump.contains("ui"))
        {
            win = dump;
            // Stops at the first dump: the game goes on running, so reading on to the end of its
            // output would not return.
            break;
        }
    }
    ASSERT_TRUE(win) << Log();
    // Stays at -1 if the dump shows no reward text, so the check below fails for a missing text as
    // well as for a reward of 0.
    float reward = -1;
    for (const nlohmann::json& element : (*win)["ui"])
    {
        if (element["name"] == "Reward Text")
        {
            reward = std::stof(element["text"].get<std::string>());
        }
    }
    ASSERT_GT(reward, 0) << "the battle earned nothing to lose: " << win->dump();

    game.Signal(GetParam().signal);
    const int status = game.Wait();
    // A process killed by the signal's default action has not exited, so this holds only if the
    // game caught the signal and shut down.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = Log();
    EXPECT_NE(log.find(std::string(GetParam().name) + " received"), std::string::npos) << log;
    EXPECT_NE(log.find("Road Squad stopped"), std::string::npos) << log;

    // Read before the next launch, which moves the debt into the coins: 100 coins and 12 owed must
    // become 112 and 0.
    const float coins = Saved("TMP_CA");
    const float owed = Saved("TMP_CO");
    EXPECT_GE(owed, reward) << "the unclaimed reward is owed in the save";
    RunningGame next(Arguments("--frames 120"));
    const int nextStatus = next.Wait();
    EXPECT_TRUE(WIFEXITED(nextStatus) && WEXITSTATUS(nextStatus) == 0);
    EXPECT_EQ(Saved("TMP_CA"), coins + owed);
    EXPECT_EQ(Saved("TMP_CO"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         testing::Values(QuitSignalCase{"SIGTERM", SIGTERM}, QuitSignalCase{"SIGINT", SIGINT},
                                         QuitSignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(GameLifecycle, AKilledRunLeavesItsLogAndASecondCopyOnItsDirectoryIsRefusedInOneLine)
{
    // Runs without a frame limit, so it still holds the directory while the second copy tries.
    RunningGame first(Arguments(""));
    // Without this wait the second copy could reach the directory first.
    ASSERT_TRUE(LogShows("game state is now Menu")) << Log();

    RunningGame second(Arguments("--frames 10"), true);
    std::vector<std::string> said;
    while (std::optional<std::string> line = second.Line())
    {
        said.push_back(*line);
    }
    const int status = second.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(directory.string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("another copy of the game"), std::string::npos) << said[0];

    // Killed: no shutdown at all, yet every line written so far is in the file.
    first.Signal(SIGKILL);
    first.Wait();
    const std::string log = Log();
    EXPECT_NE(log.find("Road Squad starting"), std::string::npos) << log;
    EXPECT_NE(log.find("game state is now Menu"), std::string::npos) << log;
    // The search begins one past the first hit, so it finds a second start message if there is
    // one.
    EXPECT_EQ(log.find("Road Squad starting", log.find("Road Squad starting") + 1), std::string::npos)
        << "the refused copy wrote into the first copy's log";
}

// --- A damaged save met by the game ------------------------------------------------------------

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// trunc empties the file first, so an empty string leaves a file of zero bytes that still exists.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct DamagedSaveCase
{
    const char* name;
    void (*damage)(const fs::path& save);
};

class DamagedSave : public GameLifecycle, public testing::WithParamInterface<DamagedSaveCase>
{
};

TEST_P(DamagedSave, TheGameReachesTheMenuWithTheBackedUpCoinsKeepsTheFileAndSaysSoOnce)
{
    {
        // The block lets go of the store before the game opens the same file.
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        ASSERT_TRUE(store);
        store->Save("TMP_CA", engine::SaveValue(321.0f));
    }
    // A launch whose file passes its check leaves the backup.
    RunningGame first(Arguments("--frames 120"));
    ASSERT_EQ(first.Wait(), 0);
    ASSERT_TRUE(fs::exists(directory / "save.db.bak"));
    GetParam().damage(directory / "save.db");
    // Removed so that the error count below covers the run on the damaged save alone.
    fs::remove(directory / "roadsquad.log");

    const fs::path script = directory / "look.txt";
    std::ofstream(script) << "3 dump\n3 quit\n";
    RunningGame game(Arguments("--script " + script.string()));
    std::optional<nlohmann::json> dump;
    // Reads to the end of the output this time, as the script makes the game quit by itself.
    while (std::optional<std::string> line = game.Line())
    {
        nlohmann::json parsed = nlohmann::json::parse(*line, nullptr, false);
        if (parsed.is_object() && parsed.contains("ui"))
        {
            dump = parsed;
        }
    }
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(dump) << Log();
    EXPECT_EQ((*dump)["scene"], "Main Menu");
    std::string coins;
    for (const nlohmann::json& element : (*dump)["ui"])
    {
        if (element["name"] == "Coins Text")
        {
            coins = element["text"].get<std::string>();
        }
    }
    EXPECT_EQ(coins, "321");

    const std::string log = Log();
    std::size_t errors = 0;
    for (std::size_t at = log.find("[error]"); at != std::string::npos; at = log.find("[error]", at + 1))
    {
        ++errors;
    }
    EXPECT_EQ(errors, 1u) << log;
    EXPECT_NE(log.find("went on from the backup"), std::string::npos) << log;
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(directory))
    {
        const std::string name = entry.path().filename().string();
        // SQLite may leave -wal and -shm files beside a database. They go with the kept file and
        // would push the count above one.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        kept += name.starts_with("save.db.damaged-") && !companion ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSave,
                         testing::Values(DamagedSaveCase{"Truncated", [](const fs::path& save)
                                                         { fs::resize_file(save, fs::file_size(save) / 3); }},
                                         DamagedSaveCase{"ZeroBytes",
                                                         [](const fs::path& save) { WriteFile(save, ""); }},
                                         DamagedSaveCase{"RandomBytes",
                                                         [](const fs::path& save)
                                                         {
                                                             // The fixed seed gives the same bytes on each run;
                                                             // the cast below keeps 8 bits of each number.
                                                             std::mt19937 random(5u);
                                                             std::string bytes(fs::file_size(save), '\0');
                                                             for (char& byte : bytes)
                                                             {
                                                                 byte = static_cast<char>(random());
                                                             }
                                                             WriteFile(save, bytes);
                                                         }},
                                         DamagedSaveCase{"ZeroedFirstPage",
                                                         [](const fs::path& save)
                                                         {
                                                             std::string bytes = ReadFile(save);
                                                             // SQLite's header lies in the first 100 bytes, so it
                                                             // is lost while later pages stay as they were. The
                                                             // file has to hold at least 4096 bytes, or the fill
                                                             // would run past its end.
                                                             std::fill(bytes.begin(), bytes.begin() + 4096,
                                                                       '\0');
                                                             WriteFile(save, bytes);
                                                         }}),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
