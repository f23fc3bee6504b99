#pragma once
// SqliteSaveDatabase: the save file itself, one SQLite connection with its prepared statements.
// Private to engine/save: SqliteSaveStore owns one and drives it from its writer thread.
//
// Layout: kv(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value INTEGER NOT NULL). `type` is the
// value's kind (0 bool, 1 int, 2 float, 3 double; these numbers are on players' disks, never renumber
// them). `value` holds the bool or int itself, or the IEEE-754 bit pattern of a float or double: SQLite
// turns a NaN into NULL and we want every value back bit for bit, so floating values never pass
// through SQLite's REAL.
//
// Keys and values only ever reach SQLite as bound parameters of the prepared statements.
// Not thread-safe: one thread at a time uses a database.

#include "engine/save/SaveStore.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace engine
{

class SqliteSaveDatabase
{
public:
    // Opens (or creates) the database at `path` in WAL mode with synchronous=NORMAL, so a committed
    // transaction survives a crash of the process.
    //
    // A damaged file (failing quick_check, a foreign database without our table, a 0-byte file while
    // "<path>.bak" shows a save existed) is logged, renamed to "<path>.damaged-YYYYMMDD-HHMMSS" (with
    // "-N" appended when that name is taken) together with its -wal, -shm and -journal files, and the
    // game goes on from the backup "<path>.bak" when that is sound, or else from a fresh database. A
    // -wal whose later commits are damaged is kept aside the same way and the commits before the
    // damage are used.
    //
    // A file that cannot be opened for writing (disk full, locked, read-only) is retried for a few
    // seconds, then opened read-only (ReadOnly()) so that the player's progress is still shown; it is
    // never replaced. Returns none, after logging why, when no database can be opened at `path`.
    static std::unique_ptr<SqliteSaveDatabase> Open(const std::string& path);

    ~SqliteSaveDatabase();
    SqliteSaveDatabase(const SqliteSaveDatabase&) = delete;
    SqliteSaveDatabase& operator=(const SqliteSaveDatabase&) = delete;

    const std::string& Path() const { return path; }
    bool ReadOnly() const { return readOnly; }
    // The message of the last failed step.
    const std::string& LastError() const { return lastError; }

    // These return SQLite's result code (SQLITE_DONE when done) and log nothing: the caller decides
    // whether a failure is retried (IsTransient) or reported.
    int Begin();
    int Commit();
    int Rollback();
    bool InTransaction() const { return sqlite3_get_autocommit(connection.get()) == 0; }
    int Write(const std::string& key, const SaveValue& value);
    int Remove(const std::string& key);
    int RemoveAll();

    // None when the key is absent, and (logged) when its stored row cannot be read back.
    std::optional<SaveValue> Read(const std::string& key);
    bool Contains(const std::string& key);

    // Moves the -wal into the file and empties it, so damage to the -wal can only cost what was
    // written after this. False (with LastError) when it could not.
    bool Checkpoint();
    // Writes a complete copy of the database to `target` (through a temporary file and a rename, so
    // the target is always a whole copy). False with a reason when it could not.
    bool BackUp(const std::string& target, std::string& problem);

    // A failure that may pass (disk full, I/O error, a lock held elsewhere): the write is kept and
    // tried again. Any other failure (a constraint) will fail the same way every time.
    static bool IsTransient(int result);
    // The (type, value) pair a value is stored as, for the commit trace.
    static std::pair<int, std::int64_t> Encode(const SaveValue& value);

private:
    struct Closer
    {
        void operator()(sqlite3* open) const { sqlite3_close_v2(open); }
    };
    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Connection = std::unique_ptr<sqlite3, Closer>;
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    enum class OpenOutcome
    {
        Opened,
        // The file is there but is no save database of ours: set it aside and start afresh.
        Damaged,
        // Nothing usable can be opened at the path (missing folder, no permission, locked, I/O error).
        Failed,
    };
    struct OpenAttempt
    {
        std::unique_ptr<SqliteSaveDatabase> database;
        OpenOutcome outcome = OpenOutcome::Failed;
        std::string reason;
    };

    SqliteSaveDatabase(std::string filePath, Connection openConnection);

    static OpenAttempt TryOpen(const std::string& path, int flags);
    // Prepares every statement; fails when an existing table does not have our layout.
    bool Prepare(std::string& reason);
    // Steps once (keeping the error message in lastError), then resets and clears the bindings.
    int Run(sqlite3_stmt* statement);

    std::string path;
    // Declared before the statements so that they are finalized before it closes.
    Connection connection;
    Statement beginStatement;
    Statement commitStatement;
    Statement rollbackStatement;
    Statement writeStatement;
    Statement readStatement;
    Statement containsStatement;
    Statement removeStatement;
    Statement removeAllStatement;
    std::string lastError;
    bool readOnly = false;
};

} // namespace engine
