/*
 * Forwards save requests to the engine's current storage, behind a per-world gate that drops saves
 * once it is closed. The typed templates of the class convert values and then come through
 * SaveValue and LoadValue. Only SaveValue tests the gate; loads, deletes and flushes still reach
 * the storage.
 */
#include "Corvel/Systems/SaveSystem/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/save/SaveStorage.h"

namespace game
{

namespace
{
struct SaveGate
{
    bool closed = false;
};
} // namespace

void SaveManager::SaveValue(std::string_view identifier, const engine::SaveValue& value)
{
    if (engine::WorldState<SaveGate>::Get().closed)
    {
        return;
    }
    engine::SaveStorage::Current().Save(identifier, value);
}

bool SaveManager::LoadValue(std::string_view identifier, engine::SaveValue& value)
{
    // The output is written only on success, so a false return leaves the caller's value
    // untouched.
    std::optional<engine::SaveValue> loaded = engine::SaveStorage::Current().Load(identifier);
    if (!loaded)
    {
        return false;
    }
    value = *loaded;
    return true;
}

bool SaveManager::Exists(std::string_view identifier)
{
    return engine::SaveStorage::Current().Exists(identifier);
}

void SaveManager::Delete(std::string_view identifier)
{
    engine::SaveStorage::Current().Delete(identifier);
}

void SaveManager::DeleteAll()
{
    engine::SaveStorage::Current().DeleteAll();
}

void SaveManager::DeleteAllUntilQuit()
{
    // Closing the gate before deleting means a save issued at any later point is already dropped.
    engine::WorldState<SaveGate>::Get().closed = true;
    DeleteAll();
}

void SaveManager::Flush()
{
    engine::SaveStorage::Current().Flush();
}

void SaveManager::Checkpoint()
{
    engine::SaveStorage::Current().Checkpoint();
}

void SaveManager::BackUp()
{
    engine::SaveStorage::Current().BackUp();
}

void SaveManager::ReportTypeMismatch(std::string_view identifier, const engine::SaveValue& stored,
                                     const char* wanted)
{
    engine::Log::Error("save", "key \"{}\" holds a {} but was read as a {}; using the default", identifier,
                       engine::SaveValueTypeName(stored), wanted);
}

} // namespace game
