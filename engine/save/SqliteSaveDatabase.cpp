#include "engine/save/SqliteSaveDatabase.h"

#include "engine/core/Log.h"

#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace engine
{

namespace
{

// How long a statement waits for a lock held by another process (a second game instance, a
// maintainer's sqlite3 shell) before it gives up with an error.
constexpr int busyTimeoutMilliseconds = 2000;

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

} // namespace

SqliteSaveDatabase::SqliteSaveDatabase(std::string filePath, Connection openConnection)
    : path(std::move(filePath)), connection(std::move(openConnection))
{
}

SqliteSaveDatabase::~SqliteSaveDatabase() = default;

std::unique_ptr<SqliteSaveDatabase> SqliteSaveDatabase::Open(const std::string& path)
{
    OpenAttempt attempt = TryOpen(path);
    if (attempt.outcome == OpenOutcome::Damaged)
    {
        // TryOpen has closed the damaged file, so it can be renamed.
        std::string error;
        const std::optional<std::string> aside = SetAside(path, error);
        if (!aside)
        {
            Log::Error("save", "Save file {} is damaged ({}) and could not be set aside: {}", path,
                       attempt.reason, error);
            return nullptr;
        }
        Log::Error("save", "Save file {} is damaged ({}); kept it as {} and started a fresh save", path,
                   attempt.reason, *aside);
        attempt = TryOpen(path);
    }
    if (attempt.outcome != OpenOutcome::Opened)
    {
        Log::Error("save", "Cannot open save file {}: {}", path, attempt.reason);
        return nullptr;
    }
    return std::move(attempt.database);
}

SqliteSaveDatabase::OpenAttempt SqliteSaveDatabase::TryOpen(const std::string& path)
{
    OpenAttempt attempt;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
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

bool SqliteSaveDatabase::Begin()
{
    if (Run(beginStatement.get()) != SQLITE_DONE)
    {
        Log::Error("save", "Cannot start a transaction in save file {}: {}", path, lastError);
        return false;
    }
    return true;
}

void SqliteSaveDatabase::Commit()
{
    if (!InTransaction())
    {
        // An error (disk full, I/O) already rolled the transaction back; that error was logged.
        Log::Error("save", "Writes to save file {} were rolled back by an earlier error", path);
        return;
    }
    if (Run(commitStatement.get()) == SQLITE_DONE)
    {
        return;
    }
    Log::Error("save", "Cannot commit to save file {}: {}; its latest writes are lost", path, lastError);
    if (InTransaction() && Run(rollbackStatement.get()) != SQLITE_DONE)
    {
        Log::Error("save", "Cannot roll back save file {}: {}", path, lastError);
    }
}

void SqliteSaveDatabase::Write(const std::string& key, const SaveValue& value)
{
    const StoredValue stored = std::visit(Encoder{}, value);
    sqlite3_stmt* statement = writeStatement.get();
    BindKey(statement, key);
    sqlite3_bind_int(statement, 2, stored.type);
    sqlite3_bind_int64(statement, 3, stored.bits);
    if (Run(statement) != SQLITE_DONE)
    {
        Log::Error("save", "Cannot save '{}' ({}) in save file {}: {}", key, SaveValueTypeName(value), path,
                   lastError);
    }
}

void SqliteSaveDatabase::Remove(const std::string& key)
{
    BindKey(removeStatement.get(), key);
    if (Run(removeStatement.get()) != SQLITE_DONE)
    {
        Log::Error("save", "Cannot delete '{}' from save file {}: {}", key, path, lastError);
    }
}

void SqliteSaveDatabase::RemoveAll()
{
    if (Run(removeAllStatement.get()) != SQLITE_DONE)
    {
        Log::Error("save", "Cannot delete every key from save file {}: {}", path, lastError);
    }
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
