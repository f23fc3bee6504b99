#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SqliteSaveDatabase.h"

#include <condition_variable>
#include <exception>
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
// The writer takes everything queued at once and wraps the writes in one transaction, so a burst of
// saves costs one commit. A Load, Exists or Flush first commits the writes before it, then is answered:
// whatever its caller sees is already in the file, and the caller waits for that on the answer.
// The writes of an open group wait on the caller's side and join the queue together when it closes:
// the writer then takes them in one batch, and so in one transaction.
class SqliteSaveStore final : public SaveStore
{
public:
    explicit SqliteSaveStore(std::unique_ptr<SqliteSaveDatabase> openDatabase)
        : database(std::move(openDatabase)), writer([this] { RunWriter(); })
    {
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

    void RunWriter()
    {
        // Swapped with `pending`, so both vectors keep their capacity and a steady game allocates no
        // queue storage.
        std::vector<Request> batch;
        for (;;)
        {
            {
                std::unique_lock lock(mutex);
                workAvailable.wait(lock, [this] { return stopping || !pending.empty(); });
                if (pending.empty())
                {
                    return;
                }
                batch.swap(pending);
            }
            try
            {
                ApplyBatch(batch);
            }
            catch (const std::exception& error)
            {
                // Nothing here is meant to throw (SQLite does not); should it anyway, the game must
                // neither crash nor leave a caller waiting forever.
                Log::Error("save", "Writing save file {} failed: {}", database->Path(), error.what());
                if (database->InTransaction())
                {
                    database->Commit();
                }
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
    }

    void ApplyBatch(std::vector<Request>& batch)
    {
        // A transaction is started lazily at the first write after a read; if it cannot be started,
        // the writes up to the next read apply one by one instead of being lost.
        enum class Transaction
        {
            None,
            Open,
            Unavailable,
        };
        Transaction transaction = Transaction::None;
        auto beforeWrite = [&]
        {
            if (transaction == Transaction::None)
            {
                transaction = database->Begin() ? Transaction::Open : Transaction::Unavailable;
            }
        };
        auto commit = [&]
        {
            if (transaction == Transaction::Open)
            {
                database->Commit();
            }
            transaction = Transaction::None;
        };

        for (Request& request : batch)
        {
            switch (request.kind)
            {
            case RequestKind::Save:
                beforeWrite();
                database->Write(request.key, request.value);
                break;
            case RequestKind::Delete:
                beforeWrite();
                database->Remove(request.key);
                break;
            case RequestKind::DeleteAll:
                beforeWrite();
                database->RemoveAll();
                break;
            case RequestKind::Load:
                commit();
                request.answer->value = database->Read(request.key);
                Deliver(request);
                break;
            case RequestKind::Exists:
                commit();
                request.answer->exists = database->Contains(request.key);
                Deliver(request);
                break;
            case RequestKind::Flush:
                commit();
                Deliver(request);
                break;
            }
        }
        commit();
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

    // Used by the writer thread only, from its start until it is joined.
    std::unique_ptr<SqliteSaveDatabase> database;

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

std::unique_ptr<SaveStore> OpenSqliteSaveStore(const std::string& path)
{
    std::unique_ptr<SqliteSaveDatabase> database = SqliteSaveDatabase::Open(path);
    if (!database)
    {
        return nullptr;
    }
    return std::make_unique<SqliteSaveStore>(std::move(database));
}

} // namespace engine
