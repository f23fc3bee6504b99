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

#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>

namespace engine
{

class SqliteSaveDatabase
{
public:
    // Opens (or creates) the database at `path` in WAL mode with synchronous=NORMAL, so a committed
    // transaction survives a crash of the process. A damaged or foreign file is logged, renamed to
    // "<path>.damaged-YYYYMMDD-HHMMSS" (with "-N" appended when that name is taken) together with its
    // -wal, -shm and -journal files, and a fresh database is created. Returns none, after logging why,
    // when no database can be opened or created at `path`.
    static std::unique_ptr<SqliteSaveDatabase> Open(const std::string& path);

    ~SqliteSaveDatabase();
    SqliteSaveDatabase(const SqliteSaveDatabase&) = delete;
    SqliteSaveDatabase& operator=(const SqliteSaveDatabase&) = delete;

    const std::string& Path() const { return path; }

    // A transaction groups the writes between two reads. Failures are logged; without a transaction
    // the writes still apply one by one. Commit rolls back (and says so) when it cannot commit.
    bool Begin();
    void Commit();
    bool InTransaction() const { return sqlite3_get_autocommit(connection.get()) == 0; }

    // Failures are logged with the key and the file and leave the database as it was.
    void Write(const std::string& key, const SaveValue& value);
    void Remove(const std::string& key);
    void RemoveAll();
    // None when the key is absent, and (logged) when its stored row cannot be read back.
    std::optional<SaveValue> Read(const std::string& key);
    bool Contains(const std::string& key);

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

    static OpenAttempt TryOpen(const std::string& path);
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
};

} // namespace engine
