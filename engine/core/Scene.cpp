/*
 * Keeps the registry of scene builders and swaps the active scene, all in the current world's
 * data. LoadSceneAsync only records a name and a shared done flag; ProcessPendingLoad later takes
 * both and runs the same Build as LoadSceneNow. Build clears out the old scene's objects, raises
 * the unloaded event, runs the builder inside a construction scope and then raises the loaded
 * event.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/WorldData.h"

#include <algorithm>

namespace engine
{

using detail::Data;
using detail::WorldAccess;

namespace
{

// The result points at the registry's own entry, which a later Register can change; null when the
// name is unknown.
const detail::SceneEntry* FindScene(std::string_view name)
{
    for (const detail::SceneEntry& entry : Data().sceneRegistry)
    {
        if (entry.name == name)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Teardown may spawn objects into the scene that is going (an OnDestroy that leaves a corpse); they
// belong to it as well, so the sweep repeats until no root is left, a few times at most.
constexpr int MaxUnloadSweeps = 4;

// Per thread like the world itself; only true inside UnloadActiveScene.
thread_local bool unloading = false;

std::vector<ObjectRef<GameObject>> ActiveSceneRoots()
{
    detail::WorldData& data = Data();
    std::vector<ObjectRef<GameObject>> roots;
    for (GameObject* object : data.gameObjects)
    {
        // Slots in the object list can be null. Objects that belong to another scene are left out
        // here and so survive the unload.
        if (object && object->GetScene() == &data.activeScene && !object->transform.Parent())
        {
            roots.emplace_back(object);
        }
    }
    return roots;
}

void UnloadActiveScene()
{
    detail::WorldData& data = Data();
    unloading = true;
    std::vector<ObjectRef<GameObject>> roots = ActiveSceneRoots();
    for (int sweep = 0; sweep < MaxUnloadSweeps && !roots.empty(); ++sweep)
    {
        for (const ObjectRef<GameObject>& root : roots)
        {
            // Destroying an earlier root may already have taken this one with it, so each
            // reference is checked again.
            if (GameObject* object = root.Get())
            {
                WorldAccess::DestroyGameObjectNow(object);
            }
        }
        roots = ActiveSceneRoots();
    }
    unloading = false;
    if (!roots.empty())
    {
        Log::Warning("scene", "\"{}\" kept spawning objects while it was unloaded; {} of them stay",
                     data.activeScene.name, roots.size());
    }
    WorldAccess::CompactLists();
    // Copied before the flag is cleared, so listeners of the unloaded event get the scene with
    // isLoaded as it was.
    Scene old = data.activeScene;
    data.activeScene.isLoaded = false;
    if (old.IsValid())
    {
        data.sceneUnloaded.Invoke(old);
    }
}

void Build(const detail::SceneEntry& entry)
{
    detail::WorldData& data = Data();
    // Objects made before any scene was loaded (start-up) belong to the first scene, as if built with it.
    if (data.activeScene.IsValid())
    {
        UnloadActiveScene();
    }
    // The Scene object is reused in place. Game objects are matched to it by address, so those
    // already pointing at it become part of the new scene.
    data.activeScene.name = entry.name;
    data.activeScene.buildIndex = entry.buildIndex;
    data.activeScene.isLoaded = false;
    Log::Info("scene", "loading scene \"{}\"", entry.name);
    {
        ConstructionScope scope;
        if (entry.builder)
        {
            entry.builder();
        }
    }
    data.activeScene.isLoaded = true;
    data.sceneLoaded.Invoke(data.activeScene);
}

} // namespace

void SceneManager::Register(std::string name, int buildIndex, Builder builder)
{
    auto& registry = Data().sceneRegistry;
    auto found = std::find_if(registry.begin(), registry.end(),
                              [&](const detail::SceneEntry& entry) { return entry.name == name; });
    // A known name is updated in place, which keeps names unique and lets FindScene stop at its
    // first match.
    if (found != registry.end())
    {
        found->buildIndex = buildIndex;
        found->builder = std::move(builder);
        return;
    }
    registry.push_back(detail::SceneEntry{std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name)
{
    return FindScene(name) != nullptr;
}

SceneLoad SceneManager::LoadSceneAsync(std::string_view name)
{
    SceneLoad load;
    if (!FindScene(name))
    {
        Log::Error("scene", "no scene named \"{}\" is registered", name);
        return load;
    }
    detail::WorldData& data = Data();
    if (data.pendingLoadState)
    {
        // The earlier request never happens; its handle reports done so nobody waits forever.
        *data.pendingLoadState = true;
    }
    data.pendingLoad = std::string(name);
    data.pendingLoadState = std::make_shared<bool>(false);
    // The handle shares this flag, so it reports done once the load is processed or a later
    // request replaces it.
    load.state = data.pendingLoadState;
    return load;
}

bool SceneManager::LoadSceneNow(std::string_view name)
{
    const detail::SceneEntry* entry = FindScene(name);
    if (!entry)
    {
        Log::Error("scene", "no scene named \"{}\" is registered", name);
        return false;
    }
    // Build runs on a copy, because the builder may itself call Register and replace the entry
    // while its function is still running.
    detail::SceneEntry copy = *entry;
    Build(copy);
    return true;
}

const Scene& SceneManager::ActiveScene()
{
    return Data().activeScene;
}

bool SceneManager::IsUnloading()
{
    return unloading;
}

Event<const Scene&>& SceneManager::SceneLoaded()
{
    return Data().sceneLoaded;
}

Event<const Scene&>& SceneManager::SceneUnloaded()
{
    return Data().sceneUnloaded;
}

void SceneManager::ProcessPendingLoad()
{
    detail::WorldData& data = Data();
    if (data.pendingLoad.empty())
    {
        return;
    }
    // Both pending fields are emptied before Build, so a LoadSceneAsync made by the builder or a
    // listener queues a fresh load instead of being wiped or ending this one's handle.
    std::string name = std::move(data.pendingLoad);
    data.pendingLoad.clear();
    std::shared_ptr<bool> state = std::move(data.pendingLoadState);
    const detail::SceneEntry* entry = FindScene(name);
    if (entry)
    {
        detail::SceneEntry copy = *entry;
        Build(copy);
    }
    // Set even when the name was not found, so that whoever waits on the handle is released.
    if (state)
    {
        *state = true;
    }
}

} // namespace engine
