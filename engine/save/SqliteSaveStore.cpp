#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SqliteSaveDatabase.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

// The game's store: the caller queues requests, one writer thread applies them in order.
//
// The writer takes everything queued at once and commits the writes in one transaction, so a burst of
// saves costs one commit. A Load, Exists or Flush first commits the writes before it, then is answered:
// whatever its caller sees is already in the file, and the caller waits for that on the answer. A
// commit the disk refuses keeps its writes for the next try; answers then come from them.
// The writes of an open group wait on the caller's side and join the queue together when it closes:
// the writer then takes them in one batch, and so in one transaction.
class SqliteSaveStore final : public SaveStore
{
public:
    SqliteSaveStore(std::unique_ptr<SqliteSaveDatabase> openDatabase, SqliteSaveOptions storeOptions)
        : database(std::move(openDatabase)), options(storeOptions), writer([this] { RunWriter(); })
    {
        // The file has passed its checks: it is the good copy to go back to.
        Issue(Request{RequestKind::BackUp, {}, {}, nullptr});
    }

    // Applies and commits every request still queued, then closes the file.
    ~SqliteSaveStore() override
    {
        {
            std::lock_guard lock(mutex);
            // A group still open when the store closes is written all the same.
            ReleaseHeld();
            stopping = true;
        }
        workAvailable.notify_one();
        writer.join();
    }

    void Save(std::string_view key, const SaveValue& value) override
    {
        Issue(Request{RequestKind::Save, std::string(key), value, nullptr});
    }

    std::optional<SaveValue> Load(std::string_view key) override
    {
        Answer answer;
        IssueAndWait(Request{RequestKind::Load, std::string(key), {}, &answer});
        return std::move(answer.value);
    }

    bool Exists(std::string_view key) override
    {
        Answer answer;
        IssueAndWait(Request{RequestKind::Exists, std::string(key), {}, &answer});
        return answer.exists;
    }

    void Delete(std::string_view key) override
    {
        Issue(Request{RequestKind::Delete, std::string(key), {}, nullptr});
    }

    void DeleteAll() override { Issue(Request{RequestKind::DeleteAll, {}, {}, nullptr}); }

    void Flush() override
    {
        Answer answer;
        IssueAndWait(Request{RequestKind::Flush, {}, {}, &answer});
    }

    void Checkpoint() override { Issue(Request{RequestKind::Checkpoint, {}, {}, nullptr}); }
    void BackUp() override { Issue(Request{RequestKind::BackUp, {}, {}, nullptr}); }

    void BeginGroup() override { ++groupDepth; }

    void EndGroup() override
    {
        if (groupDepth == 0 || --groupDepth > 0 || held.empty())
        {
            return;
        }
        {
            std::lock_guard lock(mutex);
            ReleaseHeld();
        }
        workAvailable.notify_one();
    }

private:
    enum class RequestKind
    {
        Save,
        Delete,
        DeleteAll,
        Load,
        Exists,
        Flush,
        Checkpoint,
        BackUp,
    };

    // Lives on the waiting caller's stack; the writer fills it, then sets `ready` under the mutex.
    struct Answer
    {
        std::optional<SaveValue> value;
        bool exists = false;
        bool ready = false;
    };

    struct Request
    {
        RequestKind kind;
        std::string key;
        SaveValue value;
        // Set for the requests whose caller waits; cleared once answered.
        Answer* answer;
    };

    void Issue(Request request)
    {
        if (groupDepth > 0)
        {
            held.push_back(std::move(request));
            return;
        }
        {
            std::lock_guard lock(mutex);
            pending.push_back(std::move(request));
        }
        workAvailable.notify_one();
    }

    void IssueAndWait(Request request)
    {
        const Answer* answer = request.answer;
        std::unique_lock lock(mutex);
        ReleaseHeld();
        pending.push_back(std::move(request));
        workAvailable.notify_one();
        answered.wait(lock, [answer] { return answer->ready; });
    }

    // Moves the writes of the open group into the queue, in order. Called with the mutex held.
    void ReleaseHeld()
    {
        for (Request& request : held)
        {
            pending.push_back(std::move(request));
        }
        held.clear();
    }

    using Clock = std::chrono::steady_clock;

    void RunWriter()
    {
        // Swapped with `pending`, so both vectors keep their capacity and a steady game allocates no
        // queue storage.
        std::vector<Request> batch;
        for (;;)
        {
            {
                std::unique_lock lock(mutex);
                auto ready = [this] { return stopping || !pending.empty(); };
                // A read-only file never takes its held writes: there is no retry to wake up for.
                if (unsaved.empty() || database->ReadOnly())
                {
                    workAvailable.wait(lock, ready);
                }
                else
                {
                    workAvailable.wait_until(lock, retryAt, ready);
                }
                if (pending.empty() && stopping)
                {
                    break;
                }
                batch.swap(pending);
            }
            try
            {
                ApplyBatch(batch);
                CommitWhenDue();
            }
            catch (const std::exception& error)
            {
                // Nothing here is meant to throw (SQLite does not); should it anyway, the game must
                // neither crash nor leave a caller waiting forever.
                Log::Error("save", "Writing save file {} failed: {}", database->Path(), error.what());
                database->Rollback();
                for (Request& request : batch)
                {
                    if (request.answer != nullptr)
                    {
                        Deliver(request);
                    }
                }
            }
            batch.clear();
        }
        CommitPatiently();
        if (!unsaved.empty() && !database->ReadOnly())
        {
            Log::Error("save", "{} changes could not be written to save file {} before it closed",
                       unsaved.size(), database->Path());
        }
    }

    void ApplyBatch(std::vector<Request>& batch)
    {
        for (Request& request : batch)
        {
            switch (request.kind)
            {
            case RequestKind::Save:
            case RequestKind::Delete:
            case RequestKind::DeleteAll:
                Hold(std::move(request));
                break;
            case RequestKind::Load:
                CommitWhenDue();
                if (const Request* entry = FindHeld(request.key))
                {
                    request.answer->value = entry->kind == RequestKind::Save
                                                ? std::optional<SaveValue>(entry->value)
                                                : std::nullopt;
                }
                else if (!clearedHeld)
                {
                    request.answer->value = database->Read(request.key);
                }
                Deliver(request);
                break;
            case RequestKind::Exists:
                CommitWhenDue();
                if (const Request* entry = FindHeld(request.key))
                {
                    request.answer->exists = entry->kind == RequestKind::Save;
                }
                else if (!clearedHeld)
                {
                    request.answer->exists = database->Contains(request.key);
                }
                Deliver(request);
                break;
            case RequestKind::Flush:
                CommitPatiently();
                Deliver(request);
                break;
            case RequestKind::Checkpoint:
            case RequestKind::BackUp:
                // Never waits: a Load queued behind it would hold the game up.
                CommitWhenDue();
                if (unsaved.empty())
                {
                    Secure(request.kind == RequestKind::BackUp);
                }
                break;
            }
        }
    }

    // Adds a write to those not yet committed. While commits are refused (or the file is read-only) a
    // later write of a key replaces the held one, so a long spell holds one write per key; otherwise
    // the batch is committed at once and its repeats cost less than looking for them.
    void Hold(Request&& request)
    {
        if (request.kind == RequestKind::DeleteAll)
        {
            unsaved.clear();
            clearedHeld = true;
        }
        else if (refusals > 0 || database->ReadOnly())
        {
            for (auto entry = unsaved.begin(); entry != unsaved.end(); ++entry)
            {
                if (entry->kind != RequestKind::DeleteAll && entry->key == request.key)
                {
                    unsaved.erase(entry);
                    break;
                }
            }
        }
        unsaved.push_back(std::move(request));
    }

    // The latest held write of a key, if any (a held DeleteAll, always the first, answers for every
    // other key).
    const Request* FindHeld(const std::string& key) const
    {
        for (auto entry = unsaved.rbegin(); entry != unsaved.rend(); ++entry)
        {
            if (entry->kind != RequestKind::DeleteAll && entry->key == key)
            {
                return &*entry;
            }
        }
        return nullptr;
    }

    // Commits the held writes unless the last refusal asks to wait a little longer.
    void CommitWhenDue()
    {
        // A file opened read-only was said to keep nothing of this run; its writes only answer reads.
        if (!unsaved.empty() && !database->ReadOnly() && Clock::now() >= retryAt)
        {
            Commit();
        }
    }

    // Tries for a few seconds (a flush, the close): long enough for a passing
    // lock or a disk that is being cleared, short enough not to hang the game.
    // Once it has given up, it tries once per call until a commit succeeds again, so a quit after a
    // flush does not wait twice.
    void CommitPatiently()
    {
        if (unsaved.empty() || database->ReadOnly())
        {
            return;
        }
        if (gaveUp)
        {
            Commit();
            return;
        }
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(3);
        while (!unsaved.empty())
        {
            const Clock::time_point next = std::max(Clock::now(), retryAt);
            if (next > giveUp)
            {
                gaveUp = true;
                return;
            }
            std::this_thread::sleep_until(next);
            Commit();
        }
    }

    // One transaction with every held write: all of them reach the file or none does, and the ones
    // that did not stay held.
    bool Commit()
    {
        int result = database->Begin();
        if (result != SQLITE_DONE)
        {
            return Refused(result);
        }
        for (auto entry = unsaved.begin(); entry != unsaved.end();)
        {
            result = entry->kind == RequestKind::Save     ? database->Write(entry->key, entry->value)
                     : entry->kind == RequestKind::Delete ? database->Remove(entry->key)
                                                          : database->RemoveAll();
            if (result == SQLITE_DONE)
            {
                ++entry;
                continue;
            }
            if (SqliteSaveDatabase::IsTransient(result) || !database->InTransaction())
            {
                database->Rollback();
                return Refused(result);
            }
            // The database will refuse this one write every time (a constraint): only it is lost.
            Log::Error("save", "Cannot save '{}' in save file {}: {}", entry->key, database->Path(),
                       database->LastError());
            entry = unsaved.erase(entry);
        }
        // Said before the commit and again once it is durable: a crash between the two lines leaves a
        // file that may hold this commit or not, and a checker knows both states.
        if (options.traceCommits)
        {
            Log::Info("save", "committing {}", Describe());
        }
        result = database->Commit();
        if (result != SQLITE_DONE)
        {
            database->Rollback();
            return Refused(result);
        }
        if (options.traceCommits)
        {
            Log::Info("save", "durable commit {}", commits + 1);
        }
        if (refusals > 0)
        {
            Log::Info("save", "Save file {} is written again after {} refused attempts", database->Path(),
                      refusals);
        }
        refusals = 0;
        gaveUp = false;
        retryWait = firstRetryWait;
        unsaved.clear();
        clearedHeld = false;
        ++commits;
        // The file checkpoints only when asked, so a long spell without a battle's end or a loss of
        // focus is bounded here.
        if (commits % commitsPerCheckpoint == 0)
        {
            Secure(false);
        }
        return true;
    }

    bool Refused(int result)
    {
        if (refusals == 0)
        {
            Log::Error("save", "Cannot write save file {} ({}); keeping {} changes and trying again",
                       database->Path(),
                       database->LastError().empty() ? sqlite3_errstr(result) : database->LastError(),
                       unsaved.size());
        }
        ++refusals;
        retryAt = Clock::now() + retryWait;
        retryWait = std::min(retryWait * 2, lastRetryWait);
        return false;
    }

    void Secure(bool backUp)
    {
        if (database->ReadOnly())
        {
            return;
        }
        if (!database->Checkpoint())
        {
            Log::Warning("save", "Cannot checkpoint save file {}: {}", database->Path(),
                         database->LastError());
        }
        std::string problem;
        if (backUp && !database->BackUp(database->Path() + ".bak", problem))
        {
            Log::Warning("save", "Cannot back up save file {}: {}", database->Path(), problem);
        }
    }

    void Deliver(Request& request)
    {
        {
            std::lock_guard lock(mutex);
            request.answer->ready = true;
        }
        // The caller may return (and its Answer vanish) as soon as the mutex is released; only the
        // store's own members are touched from here on.
        request.answer = nullptr;
        answered.notify_all();
    }

    // The held writes as one line of JSON for the commit trace.
    std::string Describe() const
    {
        std::string set;
        std::string removed;
        auto quoted = [](const std::string& key)
        {
            std::string text = "\"";
            for (char c : key)
            {
                if (c == '"' || c == '\\')
                {
                    text += '\\';
                    text += c;
                }
                else if (static_cast<unsigned char>(c) < 0x20)
                {
                    text += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                }
                else
                {
                    text += c;
                }
            }
            return text + "\"";
        };
        // The last write of each key decides, as in the file.
        std::map<std::string, const Request*> last;
        for (const Request& entry : unsaved)
        {
            if (entry.kind != RequestKind::DeleteAll)
            {
                last[entry.key] = &entry;
            }
        }
        for (const auto& [key, entry] : last)
        {
            if (entry->kind == RequestKind::Save)
            {
                const auto [type, bits] = SqliteSaveDatabase::Encode(entry->value);
                set += fmt::format("{}{}:[{},{}]", set.empty() ? "" : ",", quoted(key), type, bits);
            }
            else
            {
                if (!removed.empty())
                {
                    removed += ',';
                }
                removed += quoted(key);
            }
        }
        return fmt::format(R"({{"commit":{},"clear":{},"set":{{{}}},"delete":[{}]}})", commits + 1,
                           clearedHeld ? "true" : "false", set, removed);
    }

    // Used by the writer thread only, from its start until it is joined.
    std::unique_ptr<SqliteSaveDatabase> database;
    SqliteSaveOptions options;
    // Writes not yet committed, in order, one per key; whether a DeleteAll is among them.
    std::vector<Request> unsaved;
    bool clearedHeld = false;
    // Refused commits in a row, and when and after what pause the next try comes.
    int refusals = 0;
    static constexpr std::chrono::milliseconds firstRetryWait{50};
    static constexpr std::chrono::milliseconds lastRetryWait{2000};
    std::chrono::milliseconds retryWait = firstRetryWait;
    Clock::time_point retryAt;
    std::uint64_t commits = 0;
    static constexpr std::uint64_t commitsPerCheckpoint = 500;
    bool gaveUp = false;

    std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable answered;
    // Guarded by mutex.
    std::vector<Request> pending;
    bool stopping = false;

    // The caller's thread only: how deep the open groups nest and the writes they hold back.
    int groupDepth = 0;
    std::vector<Request> held;

    // Last, so that it starts once everything above is built.
    std::thread writer;
};

} // namespace

std::unique_ptr<SaveStore> OpenSqliteSaveStore(const std::string& path, SqliteSaveOptions options)
{
    std::unique_ptr<SqliteSaveDatabase> database = SqliteSaveDatabase::Open(path);
    if (!database)
    {
        return nullptr;
    }
    return std::make_unique<SqliteSaveStore>(std::move(database), options);
}

} // namespace engine
