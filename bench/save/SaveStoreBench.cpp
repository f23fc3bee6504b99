// Save store costs as the game sees them on its main thread. The work happens on the store's writer
// thread, so every benchmark measures wall-clock time, not the CPU time of the calling thread.
//
//   SqliteSaveThroughput/N  N saves then one Flush: items_per_second is saves per second with the
//                           writer batching whatever has queued up into one transaction.
//   SqliteLoadWarm          Load of a key already on disk, with nothing queued before it: the round
//                           trip to the writer thread plus one indexed read.
//   SqliteSaveThenLoad      a Save and the Load that confirms it: the cost of a value known durable.
//   MemoryLoad              the same Load on the memory store, for scale.

#include "engine/save/SaveStore.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <vector>

namespace
{

constexpr int keyCount = 1024;

// A fresh folder under the system temp folder, removed on destruction.
class ScratchDirectory
{
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadsquad-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
        {
            path = pattern;
        }
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string File(const char* name) const { return (path / name).string(); }
    bool Valid() const { return !path.empty(); }

private:
    std::filesystem::path path;
};

// Key names like the game's ("upgrade/<n>/level"), built once so that formatting is not measured.
std::vector<std::string> MakeKeys()
{
    std::vector<std::string> keys;
    keys.reserve(keyCount);
    for (int index = 0; index < keyCount; ++index)
    {
        keys.push_back(fmt::format("upgrade/{}/level", index));
    }
    return keys;
}

engine::SaveValue Int(std::int64_t value)
{
    return engine::SaveValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
}

// Opens a store in a scratch folder with every key saved once; skips the benchmark when it cannot.
std::unique_ptr<engine::SaveStore> OpenFilledStore(benchmark::State& state, const ScratchDirectory& directory,
                                                   const std::vector<std::string>& keys)
{
    std::unique_ptr<engine::SaveStore> store =
        directory.Valid() ? engine::OpenSqliteSaveStore(directory.File("save.db")) : nullptr;
    if (!store)
    {
        state.SkipWithError("cannot open a save store in the temp folder");
        return nullptr;
    }
    for (std::size_t index = 0; index < keys.size(); ++index)
    {
        store->Save(keys[index], Int(static_cast<std::int64_t>(index)));
    }
    store->Flush();
    return store;
}

void SqliteSaveThroughput(benchmark::State& state)
{
    const std::int64_t saves = state.range(0);
    ScratchDirectory directory;
    const std::vector<std::string> keys = MakeKeys();
    std::unique_ptr<engine::SaveStore> store = OpenFilledStore(state, directory, keys);
    if (!store)
    {
        return;
    }
    std::int64_t next = 0;
    for (auto _ : state)
    {
        for (std::int64_t save = 0; save < saves; ++save, ++next)
        {
            store->Save(keys[static_cast<std::size_t>(next % keyCount)], Int(next));
        }
        store->Flush();
    }
    state.SetItemsProcessed(state.iterations() * saves);
}
BENCHMARK(SqliteSaveThroughput)->Arg(1)->Arg(64)->Arg(1024)->Arg(16384)->UseRealTime();

void SqliteLoadWarm(benchmark::State& state)
{
    ScratchDirectory directory;
    const std::vector<std::string> keys = MakeKeys();
    std::unique_ptr<engine::SaveStore> store = OpenFilledStore(state, directory, keys);
    if (!store)
    {
        return;
    }
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::optional<engine::SaveValue> value = store->Load(keys[next++ % keyCount]);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SqliteLoadWarm)->UseRealTime();

void SqliteSaveThenLoad(benchmark::State& state)
{
    ScratchDirectory directory;
    const std::vector<std::string> keys = MakeKeys();
    std::unique_ptr<engine::SaveStore> store = OpenFilledStore(state, directory, keys);
    if (!store)
    {
        return;
    }
    std::int64_t next = 0;
    for (auto _ : state)
    {
        const std::string& key = keys[static_cast<std::size_t>(next % keyCount)];
        store->Save(key, Int(next++));
        std::optional<engine::SaveValue> value = store->Load(key);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SqliteSaveThenLoad)->UseRealTime();

void MemoryLoad(benchmark::State& state)
{
    const std::vector<std::string> keys = MakeKeys();
    std::unique_ptr<engine::SaveStore> store = engine::MakeMemorySaveStore();
    for (std::size_t index = 0; index < keys.size(); ++index)
    {
        store->Save(keys[index], Int(static_cast<std::int64_t>(index)));
    }
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::optional<engine::SaveValue> value = store->Load(keys[next++ % keyCount]);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MemoryLoad);

} // namespace

BENCHMARK_MAIN();
