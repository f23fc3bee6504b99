#include "engine/save/SqliteSaveDatabase.h"

#include "engine/core/Log.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

// How long a statement waits for a lock held by another process (a maintainer's sqlite3 shell)
// before it gives up. Short: the store retries a failed commit later instead of stalling the game.
constexpr int busyTimeoutMilliseconds = 200;
// Opening a file that is locked or on a full disk is tried again this often, waiting twice as long
// each time from the first wait (about three seconds in all).
constexpr int openAttempts = 5;
constexpr std::chrono::milliseconds firstOpenWait{200};

// The kinds in the `type` column. They are on players' disks: never renumber them.
enum StoredType : int
{
    storedBool = 0,
    storedInt = 1,
    storedFloat = 2,
    storedDouble = 3,
};

struct StoredValue
{
    int type;
    std::int64_t bits;
};

struct Encoder
{
    StoredValue operator()(bool value) const { return {storedBool, value ? 1 : 0}; }
    StoredValue operator()(std::int32_t value) const { return {storedInt, value}; }
    StoredValue operator()(float value) const { return {storedFloat, std::bit_cast<std::uint32_t>(value)}; }
    StoredValue operator()(double value) const { return {storedDouble, std::bit_cast<std::int64_t>(value)}; }
};

// None for a row that no version of the game writes (edited by hand, or damage SQLite did not notice).
std::optional<SaveValue> Decode(int type, std::int64_t bits)
{
    switch (type)
    {
    case storedBool:
        if (bits == 0 || bits == 1)
        {
            return SaveValue(std::in_place_type<bool>, bits == 1);
        }
        break;
    case storedInt:
        if (bits >= std::numeric_limits<std::int32_t>::min() &&
            bits <= std::numeric_limits<std::int32_t>::max())
        {
            return SaveValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(bits));
        }
        break;
    case storedFloat:
        if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max())
        {
            return SaveValue(std::in_place_type<float>,
                             std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        }
        break;
    case storedDouble:
        return SaveValue(std::in_place_type<double>, std::bit_cast<double>(bits));
    default:
        break;
    }
    return std::nullopt;
}

// While a file is checked before use, a plain SQLITE_ERROR is its content too: a header naming an
// unsupported format, or a schema whose "kv" is an index or a view.
bool IsDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

// SQLITE_STATIC: the key outlives the step. A bind that fails leaves the parameter NULL, which the
// NOT NULL constraints reject and the step then reports.
void BindKey(sqlite3_stmt* statement, const std::string& key)
{
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* companionSuffixes[] = {"-wal", "-shm", "-journal"};

bool ExistsWithCompanions(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error))
    {
        return true;
    }
    for (const char* suffix : companionSuffixes)
    {
        if (std::filesystem::exists(path + suffix, error))
        {
            return true;
        }
    }
    return false;
}

std::string LocalTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the file at `path` and its companions to a free "<path>.damaged-<time stamp>[-N]" name.
// Returns that name, or none with `error` set. The companions must go too: a stray -wal or -journal
// beside the fresh database would be replayed into it.
std::optional<std::string> SetAside(const std::string& path, std::string& error)
{
    const std::string stamped = path + ".damaged-" + LocalTimeStamp();
    std::string aside = stamped;
    for (int counter = 1; ExistsWithCompanions(aside); ++counter)
    {
        aside = stamped + "-" + std::to_string(counter);
    }

    std::error_code code;
    std::filesystem::rename(path, aside, code);
    if (code)
    {
        error = code.message();
        return std::nullopt;
    }
    for (const char* suffix : companionSuffixes)
    {
        const std::string companion = path + suffix;
        if (!std::filesystem::exists(companion, code))
        {
            continue;
        }
        std::filesystem::rename(companion, aside + suffix, code);
        if (code)
        {
            error = companion + ": " + code.message();
            return std::nullopt;
        }
    }
    return aside;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// SQLite's -wal checksum: over 32-bit words, read in the byte order the -wal's magic names.
void WalChecksum(const std::string& bytes, std::size_t at, std::size_t length, bool bigEndian,
                 std::uint32_t& first, std::uint32_t& second)
{
    for (std::size_t offset = at; offset + 8 <= at + length; offset += 8)
    {
        std::uint32_t x = BigEndian32(bytes, offset);
        std::uint32_t y = BigEndian32(bytes, offset + 4);
        if (!bigEndian)
        {
            x = __builtin_bswap32(x);
            y = __builtin_bswap32(y);
        }
        first += x + second;
        second += y + first;
    }
}

// Whether the -wal beside `path` holds a commit that SQLite will not replay because a frame before it
// is damaged (SQLite silently stops at the first frame whose checksum fails). Frames after a torn
// last write carry no later commit, so a crash in the middle of a commit is not taken for damage.
bool WalLosesCommits(const std::string& path, std::string& what)
{
    const std::string wal = ReadFile(path + "-wal");
    constexpr std::size_t headerSize = 32;
    constexpr std::size_t frameHeaderSize = 24;
    if (wal.size() < headerSize + frameHeaderSize)
    {
        return false;
    }
    const std::uint32_t magic = BigEndian32(wal, 0);
    bool headerSound = magic == 0x377f0682u || magic == 0x377f0683u;
    const bool bigEndian = magic == 0x377f0683u;
    std::uint32_t pageSize = BigEndian32(wal, 8);
    if (!headerSound || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    {
        // The page size as the main file has it.
        const std::string main = ReadFile(path);
        if (main.size() < 100)
        {
            return false;
        }
        pageSize = (std::uint32_t(std::uint8_t(main[16])) << 8) | std::uint8_t(main[17]);
        pageSize = pageSize == 1 ? 65536 : pageSize;
        headerSound = false;
    }
    const std::size_t frameSize = frameHeaderSize + pageSize;
    const std::size_t frames = (wal.size() - headerSize) / frameSize;
    if (frames == 0)
    {
        return false;
    }
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    if (headerSound)
    {
        WalChecksum(wal, 0, 24, bigEndian, first, second);
        headerSound = first == BigEndian32(wal, 24) && second == BigEndian32(wal, 28);
    }
    // The salts tie frames to this generation of the -wal; with the header gone, the first frame's.
    const std::size_t saltsAt = headerSound ? 16 : headerSize + 8;
    const std::uint32_t salt1 = BigEndian32(wal, saltsAt);
    const std::uint32_t salt2 = BigEndian32(wal, saltsAt + 4);

    std::size_t firstBad = headerSound ? frames : 0;
    for (std::size_t frame = 0; headerSound && frame < frames; ++frame)
    {
        const std::size_t at = headerSize + frame * frameSize;
        if (BigEndian32(wal, at + 8) != salt1 || BigEndian32(wal, at + 12) != salt2)
        {
            firstBad = frame;
            break;
        }
        WalChecksum(wal, at, 8, bigEndian, first, second);
        WalChecksum(wal, at + frameHeaderSize, pageSize, bigEndian, first, second);
        if (first != BigEndian32(wal, at + 16) || second != BigEndian32(wal, at + 20))
        {
            firstBad = frame;
            break;
        }
    }
    for (std::size_t frame = firstBad + 1; frame < frames; ++frame)
    {
        const std::size_t at = headerSize + frame * frameSize;
        if (BigEndian32(wal, at + 4) != 0 && BigEndian32(wal, at + 8) == salt1 &&
            BigEndian32(wal, at + 12) == salt2)
        {
            what = fmt::format("its write-ahead log is damaged at frame {} of {}, before a later commit",
                               firstBad + 1, frames);
            return true;
        }
    }
    return false;
}

std::uintmax_t FileSize(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool IsFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string BackupPath(const std::string& path)
{
    return path + ".bak";
}

} // namespace

SqliteSaveDatabase::SqliteSaveDatabase(std::string filePath, Connection openConnection)
    : path(std::move(filePath)), connection(std::move(openConnection))
{
}

SqliteSaveDatabase::~SqliteSaveDatabase() = default;

std::unique_ptr<SqliteSaveDatabase> SqliteSaveDatabase::Open(const std::string& path)
{
    const int readWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const std::string backup = BackupPath(path);
    std::error_code code;
    const bool present = std::filesystem::exists(path, code);
    const bool backedUp = IsFile(backup) && FileSize(backup) > 0;

    OpenAttempt attempt;
    std::string walDamage;
    // A new save lives in its -wal until the first checkpoint, so only an empty file without one is lost.
    if (present && IsFile(path) && FileSize(path) == 0 && FileSize(path + "-wal") == 0 && backedUp)
    {
        // An empty file where a save was kept before: a write cut off by the system, not a new game.
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = "it is empty although a save existed";
    }
    else if (present && !IsFile(path))
    {
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = "it is not a file";
    }
    else if (present && WalLosesCommits(path, walDamage))
    {
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = walDamage;
    }
    else
    {
        attempt = TryOpen(path, readWrite);
        std::chrono::milliseconds wait = firstOpenWait;
        for (int tried = 1; attempt.outcome == OpenOutcome::Failed && tried < openAttempts; ++tried)
        {
            if (tried == 1)
            {
                Log::Warning("save", "Cannot open save file {} yet ({}); trying again", path, attempt.reason);
            }
            std::this_thread::sleep_for(wait);
            wait *= 2;
            attempt = TryOpen(path, readWrite);
        }
    }

    if (attempt.outcome == OpenOutcome::Damaged)
    {
        const std::string reason = attempt.reason;
        // TryOpen has closed the damaged file, so it can be renamed.
        std::string error;
        const std::optional<std::string> aside = SetAside(path, error);
        if (!aside)
        {
            Log::Error("save", "Save file {} is damaged ({}) and could not be set aside: {}", path,
                       attempt.reason, error);
            return nullptr;
        }
        if (!walDamage.empty())
        {
            // The file and the commits before the damage are sound: go on from them. SQLite replays
            // the -wal up to the damage, exactly what it would have used anyway.
            std::filesystem::copy_file(*aside, path, code);
            if (!code)
            {
                std::filesystem::copy_file(*aside + "-wal", path + "-wal", code);
            }
            attempt = TryOpen(path, readWrite);
            if (attempt.outcome == OpenOutcome::Opened)
            {
                Log::Error("save",
                           "Save file {} is damaged ({}); kept it as {} and went on from the "
                           "moments before the damage",
                           path, walDamage, *aside);
                return std::move(attempt.database);
            }
            std::filesystem::remove(path, code);
            std::filesystem::remove(path + "-wal", code);
        }
        if (backedUp)
        {
            std::filesystem::copy_file(backup, path, code);
            attempt = code ? OpenAttempt{} : TryOpen(path, readWrite);
            if (attempt.outcome == OpenOutcome::Opened)
            {
                Log::Error("save",
                           "Save file {} is damaged ({}); kept it as {} and went on from the backup {}", path,
                           reason, *aside, backup);
                return std::move(attempt.database);
            }
            if (attempt.outcome != OpenOutcome::Damaged)
            {
                // The backup may be sound but cannot be taken now (a full disk): a fresh save here
                // would hide it from the next launch, and its first backup would overwrite it.
                const std::string why = code ? code.message() : attempt.reason;
                attempt.database.reset();
                std::filesystem::remove(path, code);
                Log::Error("save",
                           "Save file {} is damaged ({}); kept it as {}, and the backup {} cannot be used "
                           "now ({}); this run's progress will not be kept",
                           path, reason, *aside, backup, why);
                return nullptr;
            }
            // The backup is no better: the game starts afresh, and the backup stays for inspection.
            std::string ignored;
            SetAside(path, ignored);
        }
        Log::Error("save", "Save file {} is damaged ({}); kept it as {} and started a fresh save", path,
                   reason, *aside);
        attempt = TryOpen(path, readWrite);
    }
    else if (attempt.outcome == OpenOutcome::Opened && !present && backedUp)
    {
        // The save is gone but its backup is here: go on from the backup rather than from nothing.
        attempt.database.reset();
        std::filesystem::remove(path, code);
        std::filesystem::copy_file(backup, path, code);
        const std::string copyProblem = code ? code.message() : std::string();
        attempt = code ? OpenAttempt{} : TryOpen(path, readWrite);
        if (attempt.outcome == OpenOutcome::Opened)
        {
            Log::Error("save", "Save file {} is missing; went on from the backup {}", path, backup);
        }
        else if (attempt.outcome == OpenOutcome::Damaged)
        {
            // The backup is no better: the game starts afresh rather than without saves, and the
            // damaged copy is kept for inspection.
            std::string ignored;
            if (!SetAside(path, ignored))
            {
                std::filesystem::remove(path, code);
            }
            Log::Error("save",
                       "Save file {} is missing and its backup {} is damaged ({}); started a fresh save",
                       path, backup, attempt.reason);
            attempt = TryOpen(path, readWrite);
        }
        else
        {
            // A backup that cannot be taken now (a full disk) is kept for the next launch: a fresh
            // save here would hide it, and its first backup would overwrite it.
            const std::string why = copyProblem.empty() ? attempt.reason : copyProblem;
            attempt.database.reset();
            std::filesystem::remove(path, code);
            Log::Error("save",
                       "Save file {} is missing and its backup {} cannot be used now ({}); this run's "
                       "progress will not be kept",
                       path, backup, why);
            return nullptr;
        }
    }

    if (attempt.outcome == OpenOutcome::Failed && present && IsFile(path))
    {
        // The progress is there but cannot be written: show it, and keep the file exactly as it is.
        const std::string writeReason = attempt.reason;
        attempt = TryOpen(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE);
        if (attempt.outcome != OpenOutcome::Opened)
        {
            // Without a -shm SQLite cannot read a WAL file read-only; as a file nobody changes it can.
            const std::string uri = "file:" + path + "?immutable=1";
            attempt = TryOpen(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_EXRESCODE);
        }
        if (attempt.outcome == OpenOutcome::Opened)
        {
            attempt.database->path = path;
            attempt.database->readOnly = true;
            Log::Error("save",
                       "Save file {} cannot be written ({}); the saved progress is shown but this "
                       "run's progress will not be kept",
                       path, writeReason);
            return std::move(attempt.database);
        }
        attempt.reason = writeReason;
    }
    if (attempt.outcome != OpenOutcome::Opened)
    {
        Log::Error("save", "Cannot open save file {}: {}", path, attempt.reason);
        return nullptr;
    }
    return std::move(attempt.database);
}

SqliteSaveDatabase::OpenAttempt SqliteSaveDatabase::TryOpen(const std::string& path, int flags)
{
    OpenAttempt attempt;
    sqlite3* raw = nullptr;
    const bool writable = (flags & SQLITE_OPEN_READWRITE) != 0;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite hands out a connection even when opening fails; it must be closed all the same.
    Connection connection(raw);
    if (opened != SQLITE_OK)
    {
        attempt.reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
        return attempt;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMilliseconds);
    // Until the file has passed the checks below, closing it must neither checkpoint a -wal into it
    // nor delete that -wal: a damaged file is set aside exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto database = std::unique_ptr<SqliteSaveDatabase>(new SqliteSaveDatabase(path, std::move(connection)));

    auto fail = [&](int result, std::string reason)
    {
        attempt.outcome = IsDamage(result) ? OpenOutcome::Damaged : OpenOutcome::Failed;
        attempt.reason = std::move(reason);
        return std::move(attempt);
    };

    // SQLite reads a file lazily, so a file of garbage opens fine; this first read is where it shows.
    // integrity_check also walks every page, which a truncated file fails, and matches the key index
    // against the table: with a damaged index (which quick_check passes) a key would read its old
    // value after a write. Save files are small enough for that to cost little.
    sqlite3_stmt* rawCheck = nullptr;
    int result = sqlite3_prepare_v2(raw, "PRAGMA integrity_check(1)", -1, &rawCheck, nullptr);
    Statement check(rawCheck);
    if (result != SQLITE_OK)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    result = sqlite3_step(check.get());
    if (result != SQLITE_ROW)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok")
    {
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = fmt::format("integrity check: {}", verdict != nullptr ? verdict : "no answer");
        return attempt;
    }
    check.reset();

    // A database of some other program (tables, but not ours) is no save of ours to add a table to.
    sqlite3_stmt* rawTables = nullptr;
    result = sqlite3_prepare_v2(raw,
                                "SELECT count(*), count(CASE WHEN name = 'kv' THEN 1 END) FROM sqlite_master"
                                " WHERE type = 'table'",
                                -1, &rawTables, nullptr);
    Statement tables(rawTables);
    if (result == SQLITE_OK)
    {
        result = sqlite3_step(tables.get());
    }
    if (result != SQLITE_ROW)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    if (sqlite3_column_int(tables.get(), 0) > 0 && sqlite3_column_int(tables.get(), 1) == 0)
    {
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = "it is a database of other tables, without the save table";
        return attempt;
    }
    const bool hasTable = sqlite3_column_int(tables.get(), 1) > 0;
    tables.reset();

    if (!writable)
    {
        if (!hasTable || !database->Prepare(attempt.reason))
        {
            attempt.outcome = hasTable ? OpenOutcome::Damaged : OpenOutcome::Failed;
            attempt.reason = hasTable ? attempt.reason : "it holds no save table";
            return attempt;
        }
        attempt.outcome = OpenOutcome::Opened;
        attempt.database = std::move(database);
        return attempt;
    }

    // Nothing is written before the file is known to be ours: a foreign database is set aside as it
    // was found. CREATE TABLE IF NOT EXISTS only writes to a file without the table, and preparing
    // the statements checks the layout of a table that is already there.
    result =
        sqlite3_exec(raw,
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                     " value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    std::string reason;
    if (!database->Prepare(reason))
    {
        attempt.outcome = OpenOutcome::Damaged;
        attempt.reason = std::move(reason);
        return attempt;
    }

    sqlite3_stmt* rawMode = nullptr;
    result = sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &rawMode, nullptr);
    Statement mode(rawMode);
    if (result == SQLITE_OK)
    {
        result = sqlite3_step(mode.get());
    }
    if (result != SQLITE_ROW)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    const auto* journalMode = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (journalMode == nullptr || std::string_view(journalMode) != "wal")
    {
        // Some file systems cannot share memory between processes. A rollback journal is just as safe
        // against crashes, only slower, so the game goes on.
        Log::Warning("save", "Save file {} runs in journal mode {} instead of wal", path,
                     journalMode != nullptr ? journalMode : "unknown");
    }
    mode.reset();

    // NORMAL in WAL mode syncs only at checkpoints: a commit survives a crash of the process, though
    // not necessarily a power cut, which is the trade the game wants for its many small writes.
    result = sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (result != SQLITE_OK)
    {
        return fail(result, sqlite3_errmsg(raw));
    }
    // The store checkpoints at the moments that matter (Checkpoint), always emptying the -wal, so a
    // -wal holds one generation of frames and damage in it can be told from a torn last write.
    sqlite3_exec(raw, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);

    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.outcome = OpenOutcome::Opened;
    attempt.database = std::move(database);
    return attempt;
}

bool SqliteSaveDatabase::Prepare(std::string& reason)
{
    struct Entry
    {
        Statement& statement;
        const char* sql;
    };
    // The upsert names its conflict target, so a kv table without our primary key fails here instead
    // of piling up duplicate rows.
    const Entry entries[] = {
        {beginStatement, "BEGIN IMMEDIATE"},
        {commitStatement, "COMMIT"},
        {rollbackStatement, "ROLLBACK"},
        {writeStatement, "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
                         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {readStatement, "SELECT type, value FROM kv WHERE key = ?1"},
        {containsStatement, "SELECT 1 FROM kv WHERE key = ?1"},
        {removeStatement, "DELETE FROM kv WHERE key = ?1"},
        {removeAllStatement, "DELETE FROM kv"},
    };
    for (const Entry& entry : entries)
    {
        sqlite3_stmt* raw = nullptr;
        const int result =
            sqlite3_prepare_v3(connection.get(), entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        entry.statement.reset(raw);
        if (result != SQLITE_OK)
        {
            // Our own SQL is valid on a fresh file, so this is a database of some other layout.
            reason = fmt::format("its kv table has another layout: {}", sqlite3_errmsg(connection.get()));
            return false;
        }
    }
    return true;
}

int SqliteSaveDatabase::Run(sqlite3_stmt* statement)
{
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW)
    {
        lastError = sqlite3_errmsg(connection.get());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

int SqliteSaveDatabase::Begin()
{
    return Run(beginStatement.get());
}

int SqliteSaveDatabase::Commit()
{
    return Run(commitStatement.get());
}

int SqliteSaveDatabase::Rollback()
{
    return InTransaction() ? Run(rollbackStatement.get()) : SQLITE_DONE;
}

int SqliteSaveDatabase::Write(const std::string& key, const SaveValue& value)
{
    const StoredValue stored = std::visit(Encoder{}, value);
    sqlite3_stmt* statement = writeStatement.get();
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, stored.type);
    sqlite3_bind_int64(statement, 3, stored.bits);
    return Run(statement);
}

int SqliteSaveDatabase::Remove(const std::string& key)
{
    BindKey(removeStatement.get(), key);
    return Run(removeStatement.get());
}

int SqliteSaveDatabase::RemoveAll()
{
    return Run(removeAllStatement.get());
}

std::pair<int, std::int64_t> SqliteSaveDatabase::Encode(const SaveValue& value)
{
    const StoredValue stored = std::visit(Encoder{}, value);
    return {stored.type, stored.bits};
}

bool SqliteSaveDatabase::IsTransient(int result)
{
    switch (result & 0xff)
    {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

bool SqliteSaveDatabase::Checkpoint()
{
    if (readOnly)
    {
        return false;
    }
    int logFrames = 0;
    int checkpointed = 0;
    const int result = sqlite3_wal_checkpoint_v2(connection.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                                 &logFrames, &checkpointed);
    if (result != SQLITE_OK)
    {
        lastError = sqlite3_errmsg(connection.get());
        return false;
    }
    return true;
}

bool SqliteSaveDatabase::BackUp(const std::string& target, std::string& problem)
{
    const std::string temporary = target + ".tmp";
    std::error_code code;
    std::filesystem::remove(temporary, code);
    sqlite3* raw = nullptr;
    int result =
        sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection copy(raw);
    if (result == SQLITE_OK)
    {
        sqlite3_backup* backup = sqlite3_backup_init(raw, "main", connection.get(), "main");
        if (backup == nullptr)
        {
            result = sqlite3_errcode(raw);
        }
        else
        {
            result = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            result = result == SQLITE_DONE ? SQLITE_OK : result;
        }
    }
    if (result == SQLITE_OK)
    {
        // The copy stands alone: no -wal beside it to lose.
        result = sqlite3_exec(raw, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (result != SQLITE_OK)
    {
        problem = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(result);
        copy.reset();
        std::filesystem::remove(temporary, code);
        return false;
    }
    copy.reset();
    std::filesystem::rename(temporary, target, code);
    if (code)
    {
        problem = code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

std::optional<SaveValue> SqliteSaveDatabase::Read(const std::string& key)
{
    sqlite3_stmt* statement = readStatement.get();
    BindKey(statement, key);
    const int result = sqlite3_step(statement);
    std::optional<SaveValue> value;
    bool readable = true;
    if (result == SQLITE_ROW)
    {
        readable = sqlite3_column_type(statement, 0) == SQLITE_INTEGER &&
                   sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
        if (readable)
        {
            value = Decode(sqlite3_column_int(statement, 0), sqlite3_column_int64(statement, 1));
            readable = value.has_value();
        }
    }
    else if (result != SQLITE_DONE)
    {
        lastError = sqlite3_errmsg(connection.get());
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);

    if (result != SQLITE_ROW && result != SQLITE_DONE)
    {
        Log::Error("save", "Cannot load '{}' from save file {}: {}", key, path, lastError);
    }
    else if (!readable)
    {
        Log::Error("save", "Save file {} holds an unreadable value under '{}'; using none", path, key);
    }
    return value;
}

bool SqliteSaveDatabase::Contains(const std::string& key)
{
    BindKey(containsStatement.get(), key);
    const int result = Run(containsStatement.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE)
    {
        Log::Error("save", "Cannot look up '{}' in save file {}: {}", key, path, lastError);
    }
    return result == SQLITE_ROW;
}

} // namespace engine
