#pragma once
// SaveStore: the durable key/value store under the game's saves. A flat map from string keys to
// typed scalars (bool, 32-bit int, float, double); a value keeps the type it was written with.
//
// Requests are applied strictly in the order they are issued. Save, Delete and DeleteAll return at
// once; Load and Exists wait until every request issued before them has been applied (and, for a
// durable backend, committed), so a value a Load has seen survives a crash of the process -- unless
// the disk refuses the commit, when the answer comes from the writes held for the next try.
//
// Groups: the writes issued between BeginGroup and the matching EndGroup are committed together, so
// a crash keeps all of them or none (a purchase's price and its level). Groups nest; the outermost one
// decides. A Load, Exists or Flush inside a group first issues the writes held so far, so the order
// stays as issued (the group is then committed in two parts).
//
// Called from one thread (the game's main thread); backends may work on a thread of their own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine
{

using SaveValue = std::variant<bool, std::int32_t, float, double>;

// Readable name of the type held ("bool", "int", "float", "double") for log lines.
const char* SaveValueTypeName(const SaveValue& value);

class SaveStore
{
public:
    virtual ~SaveStore() = default;

    virtual void Save(std::string_view key, const SaveValue& value) = 0;
    // The value under key, or none when the key is absent.
    virtual std::optional<SaveValue> Load(std::string_view key) = 0;
    virtual bool Exists(std::string_view key) = 0;
    virtual void Delete(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Waits until every request issued so far is applied and durable.
    virtual void Flush() = 0;

    // A store that applies every request at once (memory) has nothing to group.
    virtual void BeginGroup() {}
    virtual void EndGroup() {}

    // Moves what the file's journal holds into the file itself (the end of a battle, focus loss), so
    // damage to the journal can only cost what was written after. Returns at once.
    virtual void Checkpoint() {}
    // Checkpoints and writes a whole copy of the file beside it ("<file>.bak"), the copy the game
    // goes on from when the file is found damaged. Returns at once.
    virtual void BackUp() {}
};

// Volatile store for tests and the simulator: nothing touches the disk.
std::unique_ptr<SaveStore> MakeMemorySaveStore();

struct SqliteSaveOptions
{
    // Log every commit with what it writes before it is made ("committing " and one line of JSON:
    // {"commit":N,"clear":bool,"set":{"key":[type,bits]},"delete":["key"]}) and once it is durable
    // ("durable commit N"), for tools that check what survives a crash. Off in play: it is two lines
    // per commit.
    bool traceCommits = false;
};

// The game's store: one SQLite database file (WAL) written by a background thread.
//
// A damaged or non-database file at `path` is logged and renamed aside with a time stamp (the old
// bytes are kept for inspection), and the game goes on from the backup "<path>.bak" (BackUp; also
// written once the file has passed its check at opening) or, without one, from defaults.
//
// A commit the disk refuses (full, I/O error, a lock held elsewhere) loses nothing: its writes are
// kept and tried again with a growing pause, and reads are answered from them meanwhile; the first
// failure is logged, and so is the commit that succeeds again. A file that cannot be written at all
// is read and shown but left as it is. Returns none (and logs why) only when no database can be
// opened or created at `path` at all.
std::unique_ptr<SaveStore> OpenSqliteSaveStore(const std::string& path, SqliteSaveOptions options = {});

} // namespace engine
