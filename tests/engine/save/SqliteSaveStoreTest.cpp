// What only the SQLite backend promises: values outlive the store and the process, damaged files are
// set aside, and failures are reported instead of crashing.

#include "SaveTestSupport.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "support/CasePrinting.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <signal.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine::test
{
namespace
{

using testing_support::PrintTo;

SaveValue Int(std::int32_t value)
{
    return SaveValue(std::in_place_type<std::int32_t>, value);
}

// A real save file holding `count` keys, closed so that everything is in the main file.
void WriteSaveFile(const std::string& path, int count)
{
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    for (int key = 0; key < count; ++key)
    {
        store->Save(fmt::format("key{}", key), Int(key));
    }
}

// Goes around the store on purpose, to build files and faults the game itself never makes.
void ExecuteSql(const std::string& path, const char* sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(connection);
}

// Names of the set-aside copies of save.db in `directory` (their -wal and -shm files not included).
std::vector<std::string> DamagedCopies(const TemporaryDirectory& directory)
{
    static const std::regex name(R"(save\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path()))
    {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, name))
        {
            names.push_back(file);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SqliteSaveStoreTest, ValuesAreThereAfterReopeningEvenWithoutAFlush)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    const std::vector<SampleValue> samples = SampleValues();
    {
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
        ASSERT_NE(store, nullptr);
        for (const SampleValue& sample : samples)
        {
            store->Save(sample.name, sample.value);
        }
        store->Save("deleted", Int(1));
        store->Delete("deleted");
        // No Flush: closing the store has to write what is still queued.
    }

    Log::Capture capture;
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    for (const SampleValue& sample : samples)
    {
        EXPECT_TRUE(HoldsExactly(store->Load(sample.name), sample.value)) << sample.name;
    }
    EXPECT_FALSE(store->Exists("deleted"));
}

struct DamageCase
{
    const char* name;
    void (*damage)(const std::string& path);
    // Also leave garbage -wal and -shm files beside it, as a crash would leave real ones.
    bool strayCompanions;
};

const DamageCase damageCases[] = {
    {"GarbageBytes",
     [](const std::string& path)
     {
         std::mt19937 random(7u);
         std::string bytes(8192, '\0');
         std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
         WriteBytes(path, bytes);
     },
     true},
    {"PlainText", [](const std::string& path) { WriteBytes(path, "coins=120\nmusic=on\n"); }, false},
    {"WrongHeader",
     [](const std::string& path)
     {
         WriteSaveFile(path, 50);
         std::string bytes = ReadBytes(path);
         bytes.replace(0, 16, "Road Squad save!");
         WriteBytes(path, bytes);
     },
     false},
    {"TruncatedDatabase",
     [](const std::string& path)
     {
         WriteSaveFile(path, 3000);
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
     },
     true},
    {"DatabaseOfAnotherLayout",
     [](const std::string& path)
     { ExecuteSql(path, "CREATE TABLE kv(name TEXT, score REAL); INSERT INTO kv VALUES('best', 9.5);"); },
     false},
};

class DamagedSaveFileTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedSaveFileTest, IsSetAsideWithItsBytesAndAFreshSaveStarts)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    GetParam().damage(path);
    const std::string damagedBytes = ReadBytes(path);
    const std::string strayWal = "not a write-ahead log";
    if (GetParam().strayCompanions)
    {
        WriteBytes(path + "-wal", strayWal);
        WriteBytes(path + "-shm", std::string(32768, 'x'));
    }

    Log::Capture capture;
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));

    const std::vector<std::string> copies = DamagedCopies(directory);
    ASSERT_EQ(copies.size(), 1u);
    const std::string aside = directory.File(copies[0]);
    // Compared as a whole, not with EXPECT_EQ, which would print kilobytes of binary on failure.
    EXPECT_TRUE(ReadBytes(aside) == damagedBytes) << "the set-aside copy differs from the damaged file";
    if (GetParam().strayCompanions)
    {
        EXPECT_EQ(ReadBytes(aside + "-wal"), strayWal);
        EXPECT_TRUE(std::filesystem::exists(aside + "-shm"));
    }

    EXPECT_FALSE(store->Exists("key0"));
    store->Save("coins", Int(5));
    store.reset();

    Log::Capture reopening;
    store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(reopening.Count(LogLevel::Error), 0);
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(5)));
    EXPECT_EQ(DamagedCopies(directory).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedSaveFileTest, ::testing::ValuesIn(damageCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SqliteSaveStoreTest, EachDamagedFileIsKeptUnderItsOwnName)
{
    // Three damaged files within a second or so share a time stamp and need the counter.
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    std::set<std::string> written;
    for (int copy = 0; copy < 3; ++copy)
    {
        const std::string bytes = fmt::format("damaged save number {}", copy);
        WriteBytes(path, bytes);
        written.insert(bytes);
        ASSERT_NE(OpenSqliteSaveStore(path), nullptr);
    }

    std::set<std::string> kept;
    for (const std::string& copy : DamagedCopies(directory))
    {
        kept.insert(ReadBytes(directory.File(copy)));
    }
    EXPECT_EQ(kept, written);
}

TEST(SqliteSaveStoreTest, AnEmptyFileIsANewSaveRatherThanADamagedOne)
{
    // What a crash right after the file was created leaves behind.
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteBytes(path, "");

    Log::Capture capture;
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_TRUE(DamagedCopies(directory).empty());
    store->Save("coins", Int(3));
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(3)));
}

TEST(SqliteSaveStoreTest, GivesNoStoreAndSaysWhyWhenNoFileCanBeCreated)
{
    TemporaryDirectory directory;
    // A file where the folder should be stops even root, unlike permissions.
    const std::string blocker = directory.File("not-a-folder");
    WriteBytes(blocker, "in the way");
    const std::string path = blocker + "/save.db";

    Log::Capture capture;
    EXPECT_EQ(OpenSqliteSaveStore(path), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
    EXPECT_EQ(ReadBytes(blocker), "in the way");
}

// Keys in the file as another connection reads it (the store's own answers would wait for it).
std::set<std::string> KeysInFile(const std::string& path)
{
    std::set<std::string> keys;
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(
        connection, "SELECT key FROM kv",
        [](void* found, int, char** values, char**)
        {
            static_cast<std::set<std::string>*>(found)->insert(values[0]);
            return 0;
        },
        &keys, nullptr);
    sqlite3_close(connection);
    return keys;
}

TEST(SqliteSaveStoreTest, TheWritesOfAGroupReachTheFileOnlyTogetherWhenTheOutermostGroupCloses)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    store->Save("before", Int(1));
    store->Flush();

    store->BeginGroup();
    store->Save("coins", Int(152));
    store->BeginGroup();
    store->Save("level", Int(3));
    store->EndGroup();
    // Long enough for a writer that took the saves one by one to have committed them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(KeysInFile(path), (std::set<std::string>{"before"})) << "the inner group closed, not the group";

    store->EndGroup();
    store->Flush();
    EXPECT_EQ(KeysInFile(path), (std::set<std::string>{"before", "coins", "level"}));
}

TEST(SqliteSaveStoreTest, AReadInsideAGroupSeesTheGroupsWritesAndALaterSaveStillWins)
{
    TemporaryDirectory directory;
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(directory.File("save.db"));
    ASSERT_NE(store, nullptr);
    store->BeginGroup();
    store->Save("coins", Int(152));
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(152)));
    store->Save("coins", Int(19));
    store->Delete("level");
    store->EndGroup();
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(19)));
    EXPECT_FALSE(store->Exists("level"));
}

TEST(SqliteSaveStoreTest, AWriteTheDatabaseRejectsLosesOnlyThatWrite)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteSaveFile(path, 0);
    // Stands in for a write SQLite refuses (a full disk, an I/O error) at a moment we choose.
    ExecuteSql(path, "CREATE TRIGGER reject BEFORE INSERT ON kv WHEN NEW.key = 'rejected'"
                     " BEGIN SELECT RAISE(ABORT, 'rejected on purpose'); END;");

    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    store->Save("before", Int(1));
    store->Save("rejected", Int(2));
    store->Save("after", Int(3));

    // The error is logged on the writer thread, out of reach of a capture here.
    EXPECT_FALSE(store->Exists("rejected"));
    EXPECT_TRUE(HoldsExactly(store->Load("before"), Int(1)));
    EXPECT_TRUE(HoldsExactly(store->Load("after"), Int(3)));
    store->Save("rejected", Int(4));
    store->Save("later", Int(5));
    store.reset();

    store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Exists("rejected"));
    EXPECT_TRUE(HoldsExactly(store->Load("before"), Int(1)));
    EXPECT_TRUE(HoldsExactly(store->Load("after"), Int(3)));
    EXPECT_TRUE(HoldsExactly(store->Load("later"), Int(5)));
}

// --- A save found damaged or out of reach at launch ------------------------------------------------

// The save at each moment of the scene below: the backup holds the first, the file the second.
constexpr std::int32_t backedUpCoins = 120;
constexpr std::int32_t latestCoins = 150;
// Enough keys for the file to span several pages, so damage can land inside it.
constexpr int fillerKeys = 400;

// A save that was backed up with `backedUpCoins`, then played on to `latestCoins` and closed.
void WriteBackedUpSave(const std::string& path)
{
    {
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
        ASSERT_NE(store, nullptr);
        for (int key = 0; key < fillerKeys; ++key)
        {
            store->Save(fmt::format("filler/{}", key), Int(key));
        }
        store->Save("coins", Int(backedUpCoins));
        store->BackUp();
    }
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    store->Save("coins", Int(latestCoins));
}

void FlipBits(const std::string& path, std::size_t from, std::size_t every)
{
    std::string bytes = ReadBytes(path);
    for (std::size_t at = from; at < bytes.size(); at += every)
    {
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    }
    WriteBytes(path, bytes);
}

// Leaves a crash image of the file in which the -wal holds two commits after the file's own state
// and the first of them is damaged: SQLite would silently replay neither.
void DamageTheWal(const std::string& path)
{
    const std::string image = path + ".image";
    {
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
        ASSERT_NE(store, nullptr);
        store->Flush();
        store->Save("coins", Int(latestCoins + 1));
        store->Flush();
        store->Save("level", Int(9));
        store->Flush();
        // What a kill at this moment leaves on disk: the file and its -wal as they are.
        std::filesystem::copy_file(path, image);
        std::filesystem::copy_file(path + "-wal", image + "-wal");
    }
    std::filesystem::rename(image, path);
    std::filesystem::rename(image + "-wal", path + "-wal");
    std::filesystem::remove(path + "-shm");
    // Into the first frame's page, past its 32-byte file header and 24-byte frame header.
    std::string wal = ReadBytes(path + "-wal");
    ASSERT_GT(wal.size(), 32u + 24u + 4096u);
    wal[32 + 24 + 2000] = static_cast<char>(wal[32 + 24 + 2000] ^ 0x01);
    WriteBytes(path + "-wal", wal);
}

// The CPU time this process spends while the test's thread sleeps: near nothing unless a thread of
// the store busy-waits.
std::chrono::milliseconds CpuWhileSleeping(std::chrono::milliseconds sleep)
{
    auto cpu = []
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    };
    const auto before = cpu();
    std::this_thread::sleep_for(sleep);
    return std::chrono::duration_cast<std::chrono::milliseconds>(cpu() - before);
}

enum class Outcome
{
    // Set aside, and the game goes on from the backup.
    FromBackup,
    // Set aside, and the game goes on from what was sound before the damage.
    FromBeforeTheDamage,
    // Not damaged but out of reach: shown as it is and left untouched.
    ShownUntouched,
};

struct DamageAtLaunchCase
{
    const char* name;
    void (*damage)(const std::string& path);
    Outcome outcome;
};

// Keeps the file size limit and SIGXFSZ as they were, whatever the test does with them.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    sighandler_t previousHandler = SIG_DFL;
};

const DamageAtLaunchCase damageAtLaunchCases[] = {
    {"Truncated",
     [](const std::string& path)
     { std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); },
     Outcome::FromBackup},
    {"ZeroedFirstPage",
     [](const std::string& path)
     {
         std::string bytes = ReadBytes(path);
         std::fill(bytes.begin(), bytes.begin() + 4096, '\0');
         WriteBytes(path, bytes);
     },
     Outcome::FromBackup},
    // The page headers of every page: what quick_check reads.
    {"BitFlipsInEveryPageHeader", [](const std::string& path) { FlipBits(path, 4096, 4096); },
     Outcome::FromBackup},
    {"RandomBytes",
     [](const std::string& path)
     {
         std::mt19937 random(11u);
         std::string bytes(std::filesystem::file_size(path), '\0');
         std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
         WriteBytes(path, bytes);
     },
     Outcome::FromBackup},
    {"ZeroBytes", [](const std::string& path) { WriteBytes(path, ""); }, Outcome::FromBackup},
    {"ForeignDatabase",
     [](const std::string& path)
     {
         std::filesystem::remove(path);
         ExecuteSql(path,
                    "CREATE TABLE scores(name TEXT, best REAL); INSERT INTO scores VALUES('ann', 9.5);");
     },
     Outcome::FromBackup},
    {"DirectoryInPlaceOfTheFile",
     [](const std::string& path)
     {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
         WriteBytes(path + "/note.txt", "not a save");
     },
     Outcome::FromBackup},
    {"DamagedWal", &DamageTheWal, Outcome::FromBeforeTheDamage},
    {"ReadOnlyDirectory",
     [](const std::string& path) { chmod(std::filesystem::path(path).parent_path().c_str(), 0555); },
     Outcome::ShownUntouched},
    // Nothing can grow: no -wal, no -shm, no backup copy; only reading is left.
    {"FullDisk", nullptr, Outcome::ShownUntouched},
};

class SaveAtLaunchTest : public ::testing::TestWithParam<DamageAtLaunchCase>
{
};

TEST_P(SaveAtLaunchTest, GoesOnFromTheLastGoodStateKeepsTheFileAndSaysSoInOneLine)
{
    const DamageAtLaunchCase& damage = GetParam();
    if (std::string_view(damage.name) == "ReadOnlyDirectory" && geteuid() == 0)
    {
        GTEST_SKIP() << "permissions do not stop root";
    }
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteBackedUpSave(path);
    if (damage.damage != nullptr)
    {
        damage.damage(path);
    }
    const bool isFile = std::filesystem::is_regular_file(path);
    const std::string before = isFile ? ReadBytes(path) : std::string();

    std::unique_ptr<SaveStore> store;
    Log::Capture capture;
    {
        std::optional<FileSizeLimit> full;
        if (damage.damage == nullptr)
        {
            full.emplace(0);
        }
        store = OpenSqliteSaveStore(path);
    }
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1) << "one clear line";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, path));

    switch (damage.outcome)
    {
    case Outcome::FromBackup:
        EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(backedUpCoins)));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "backup"));
        ASSERT_EQ(DamagedCopies(directory).size(), 1u);
        if (isFile)
        {
            EXPECT_TRUE(ReadBytes(directory.File(DamagedCopies(directory)[0])) == before);
        }
        break;
    case Outcome::FromBeforeTheDamage:
        EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(latestCoins)));
        EXPECT_FALSE(store->Exists("level"));
        EXPECT_EQ(DamagedCopies(directory).size(), 1u);
        break;
    case Outcome::ShownUntouched:
        EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(latestCoins)));
        EXPECT_TRUE(DamagedCopies(directory).empty());
        // A write of this run is answered but never replaces the file.
        store->Save("coins", Int(1));
        EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(1)));
        // The held write is never due, so the writer sleeps until it is asked something.
        EXPECT_LT(CpuWhileSleeping(std::chrono::milliseconds(300)).count(), 100) << "the writer spins";
        store.reset();
        EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
        break;
    }
    EXPECT_TRUE(HoldsExactly(store ? store->Load("filler/7") : std::optional<SaveValue>(Int(7)), Int(7)));
    chmod(directory.Path().c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Damage, SaveAtLaunchTest, ::testing::ValuesIn(damageAtLaunchCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SqliteSaveStoreTest, ABackupThatCannotBeCopiedIsNeverReplacedByAFreshSave)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteBackedUpSave(path);
    const std::string backup = ReadBytes(path + ".bak");
    WriteBytes(path, "");
    {
        // Too small for a copy of the backup, large enough for a fresh save and a backup of it.
        FileSizeLimit limit(backup.size() / 2);
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
        if (store)
        {
            store->Save("coins", Int(1));
            store->Flush();
        }
    }
    EXPECT_TRUE(ReadBytes(path + ".bak") == backup) << "the backup was replaced";
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(backedUpCoins)));
}

// --- A save file gone missing ----------------------------------------------------------------------

struct MissingSaveCase
{
    const char* name;
    // Done to the backup after the save file is removed.
    void (*damageBackup)(const std::string& backup);
    // The coins the game goes on with; none for a fresh save.
    std::optional<std::int32_t> coins;
};

const MissingSaveCase missingSaveCases[] = {
    {"IntactBackup", nullptr, backedUpCoins},
    {"DamagedBackup", [](const std::string& backup) { FlipBits(backup, 0, 512); }, std::nullopt},
};

class MissingSaveTest : public ::testing::TestWithParam<MissingSaveCase>
{
};

TEST_P(MissingSaveTest, GoesOnFromTheBackupOrAFreshSaveNeverWithoutOne)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteBackedUpSave(path);
    std::filesystem::remove(path);
    if (GetParam().damageBackup != nullptr)
    {
        GetParam().damageBackup(path + ".bak");
    }

    Log::Capture capture;
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr) << "the run would keep nothing";
    EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "one clear line";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "missing"));
    if (const std::optional<std::int32_t> coins = GetParam().coins)
    {
        EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(*coins)));
    }
    else
    {
        EXPECT_FALSE(store->Exists("coins"));
    }
    store->Save("coins", Int(5));
    store.reset();
    store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(5)));
}

INSTANTIATE_TEST_SUITE_P(Missing, MissingSaveTest, ::testing::ValuesIn(missingSaveCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// --- A commit the disk refuses ----------------------------------------------------------------------

struct RefusalCase
{
    const char* name;
    // Starts refusing commits to the file at `path` and returns what ends the refusal.
    std::function<std::function<void()>(const std::string& path)> refuse;
};

const RefusalCase refusalCases[] = {
    {"LockHeldByAnotherProcess",
     [](const std::string& path) -> std::function<void()>
     {
         sqlite3* other = nullptr;
         sqlite3_open(path.c_str(), &other);
         EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         return [other]
         {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         };
     }},
    {"FullDisk",
     [](const std::string&) -> std::function<void()>
     {
         // The -wal is empty after the checkpoint, so the next commit has to grow it past the limit.
         auto limit = std::make_shared<FileSizeLimit>(16);
         return [limit]() mutable { limit.reset(); };
     }},
};

class RefusedCommitTest : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(RefusedCommitTest, KeepsItsWritesAnswersFromThemAndWritesThemOnceTheDiskTakesThem)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    WriteSaveFile(path, 3);
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    store->Checkpoint();
    store->Flush();
    std::function<void()> release = GetParam().refuse(path);

    // A win: the level and its coins, in one group.
    store->BeginGroup();
    store->Save("level", Int(3));
    store->Save("coins", Int(70));
    store->EndGroup();
    store->Delete("key0");
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(70)));
    EXPECT_FALSE(store->Exists("key0"));
    EXPECT_TRUE(HoldsExactly(store->Load("key1"), Int(1)));
    store->Save("coins", Int(75));
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(75)));
    EXPECT_EQ(KeysInFile(path).count("coins"), 0u) << "a refused commit cannot be in the file";
    EXPECT_LT(CpuWhileSleeping(std::chrono::milliseconds(300)).count(), 100)
        << "the writer spins between its tries";

    release();
    store->Flush();
    const std::set<std::string> keys = KeysInFile(path);
    EXPECT_EQ(keys.count("level"), 1u);
    EXPECT_EQ(keys.count("key0"), 0u);
    store.reset();

    store = OpenSqliteSaveStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(HoldsExactly(store->Load("level"), Int(3)));
    EXPECT_TRUE(HoldsExactly(store->Load("coins"), Int(75)));
    EXPECT_FALSE(store->Exists("key0"));
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedCommitTest, ::testing::ValuesIn(refusalCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(SqliteSaveStoreTest, TheTraceTellsEachCommitBeforeItIsMadeAndWhenItIsDurable)
{
    TemporaryDirectory directory;
    const std::string path = directory.File("save.db");
    // The writer thread's lines reach the log file, not a capture here.
    const std::string logPath = directory.File("trace.log");
    ASSERT_TRUE(Log::OpenFile(logPath));
    {
        SqliteSaveOptions options;
        options.traceCommits = true;
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path, options);
        ASSERT_NE(store, nullptr);
        store->Save("it's \"quoted\"", Int(-2));
        store->Delete("gone");
        store->Flush();
    }
    const std::string log = ReadBytes(logPath);
    Log::OpenFile(directory.File("after.log"));
    const std::size_t committing = log.find(
        R"(committing {"commit":1,"clear":false,"set":{"it's \"quoted\"":[1,-2]},"delete":["gone"]})");
    ASSERT_NE(committing, std::string::npos) << log;
    EXPECT_NE(log.find("durable commit 1", committing), std::string::npos) << log;
}

// Exit codes of the child process when it fails before it is killed.
constexpr int childCannotOpen = 10;
constexpr int childLoadedSomethingElse = 11;
constexpr int childCannotReport = 12;

std::string ConfirmedKey(std::int32_t index)
{
    return fmt::format("confirmed/{}", index);
}

SaveValue ConfirmedValue(std::int32_t index)
{
    return SaveValue(std::in_place_type<float>, static_cast<float>(index) * 0.25f);
}

// Saves key after key; after each Load has shown the key, writes its index to `confirmations`.
// Runs until it is killed.
[[noreturn]] void ConfirmSavesUntilKilled(const std::string& path, int confirmations)
{
    std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
    if (!store)
    {
        _exit(childCannotOpen);
    }
    for (std::int32_t index = 0;; ++index)
    {
        // Writes nobody waits for, so that the kill also lands in the middle of a batch.
        for (int extra = 0; extra < 3; ++extra)
        {
            store->Save(fmt::format("unconfirmed/{}", (index * 3 + extra) % 64),
                        SaveValue(std::in_place_type<double>, index));
        }
        store->Save(ConfirmedKey(index), ConfirmedValue(index));
        const std::optional<SaveValue> loaded = store->Load(ConfirmedKey(index));
        if (!loaded || !SameValue(*loaded, ConfirmedValue(index)))
        {
            _exit(childLoadedSomethingElse);
        }
        if (write(confirmations, &index, sizeof(index)) != static_cast<ssize_t>(sizeof(index)))
        {
            _exit(childCannotReport);
        }
    }
}

bool ReadConfirmation(int confirmations, std::int32_t& index)
{
    auto* bytes = reinterpret_cast<char*>(&index);
    std::size_t received = 0;
    while (received < sizeof(index))
    {
        const ssize_t count = read(confirmations, bytes + received, sizeof(index) - received);
        if (count > 0)
        {
            received += static_cast<std::size_t>(count);
        }
        else if (count < 0 && errno == EINTR)
        {
            continue;
        }
        else
        {
            return false;
        }
    }
    return true;
}

// Kills and reaps the child however the test ends.
class ChildProcess
{
public:
    explicit ChildProcess(pid_t childId) : id(childId) {}
    ~ChildProcess()
    {
        if (id > 0)
        {
            Kill();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Returns the wait status.
    int Kill()
    {
        kill(id, SIGKILL);
        int status = 0;
        while (waitpid(id, &status, 0) < 0 && errno == EINTR)
        {
        }
        id = -1;
        return status;
    }

private:
    pid_t id;
};

TEST(SqliteSaveStoreTest, EveryConfirmedValueSurvivesTheProcessBeingKilled)
{
    const std::uint32_t seed = std::random_device()();
    std::mt19937 random(seed);
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(fmt::format("seed {}, round {}", seed, round));
        TemporaryDirectory directory;
        const std::string path = directory.File("save.db");
        int pipeEnds[2] = {-1, -1};
        ASSERT_EQ(pipe(pipeEnds), 0);

        const pid_t childId = fork();
        ASSERT_GE(childId, 0);
        if (childId == 0)
        {
            close(pipeEnds[0]);
            ConfirmSavesUntilKilled(path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        ChildProcess child(childId);

        const std::size_t killAfter = 1 + random() % 200;
        std::vector<std::int32_t> confirmed;
        std::int32_t index = 0;
        while (confirmed.size() < killAfter && ReadConfirmation(pipeEnds[0], index))
        {
            confirmed.push_back(index);
        }
        // Lets the child go on into its next batch, to be caught at a different point each time.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
        const int status = child.Kill();
        // What it confirmed before it died counts too.
        while (ReadConfirmation(pipeEnds[0], index))
        {
            confirmed.push_back(index);
        }
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        ASSERT_GE(confirmed.size(), killAfter);

        Log::Capture capture;
        std::unique_ptr<SaveStore> store = OpenSqliteSaveStore(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0);
        EXPECT_TRUE(DamagedCopies(directory).empty());
        for (std::int32_t confirmedIndex : confirmed)
        {
            ASSERT_TRUE(
                HoldsExactly(store->Load(ConfirmedKey(confirmedIndex)), ConfirmedValue(confirmedIndex)))
                << ConfirmedKey(confirmedIndex);
        }
    }
}

} // namespace
} // namespace engine::test
