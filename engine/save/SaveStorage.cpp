/*
 * Keeps one save store per world, made on first use, and brackets grouped writes on it.
 */
#include "engine/save/SaveStorage.h"

#include "engine/core/World.h"

namespace engine
{

namespace
{
struct StorageState
{
    std::unique_ptr<SaveStore> store;
};

StorageState& State()
{
    StorageState& state = WorldState<StorageState>::Get();
    if (!state.store)
    {
        state.store = MakeMemorySaveStore();
    }
    return state;
}
} // namespace

SaveStore& SaveStorage::Current()
{
    return *State().store;
}

void SaveStorage::Use(std::unique_ptr<SaveStore> store)
{
    StorageState& state = State();
    if (state.store)
    {
        state.store->Flush();
    }
    // A null argument installs a fresh memory store, so Current can always dereference.
    state.store = store ? std::move(store) : MakeMemorySaveStore();
}

void SaveStorage::Flush()
{
    State().store->Flush();
}

SaveGroup::SaveGroup() : store(&SaveStorage::Current())
{
    store->BeginGroup();
}

SaveGroup::~SaveGroup()
{
    // Compare before dereferencing: Use may have destroyed the store this group was opened on.
    if (store == &SaveStorage::Current())
    {
        store->EndGroup();
    }
}

} // namespace engine
