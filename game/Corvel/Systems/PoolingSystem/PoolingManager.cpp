/*
 * Keeps one list of copies per template path and hands out inactive ones, making a new copy when a
 * search finds none. InitializePool fills the lists from the settings, at launch and again from
 * the scene-loaded hook. GetPooledObject walks a list and uses each entry's frame number to hold
 * back a copy that it handed out earlier. Nothing reports a release; a search notices it by
 * finding the copy inactive.
 */
#include "Corvel/Systems/PoolingSystem/PoolingManager.h"

#include "Corvel/Systems/PoolingSystem/PoolingSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace game
{

namespace
{

struct PooledObject
{
    engine::ObjectRef<engine::GameObject> pooledSceneObject;
    // 0: never handed out by a search; -1: handed out; else the frame after which it may go again.
    long long availableFrame = 0;
};

struct PoolingState
{
    engine::ObjectRef<engine::GameObject> pooledObjectsParent;
    std::map<std::string, std::vector<PooledObject>, std::less<>> pool;
    std::vector<PooledObjectSettings> objectsToPool;
    bool skipFirstTime = true;
    engine::Subscription sceneLoaded;
};

PoolingState& State()
{
    return engine::WorldState<PoolingState>::Get();
}

// A failed instantiation adds no entry and returns null, so the lists gain only real copies.
// Without a container the copy is made with no parent.
engine::GameObject* AddObjectToPool(std::vector<PooledObject>& list, std::string_view templatePath)
{
    engine::GameObject* container = State().pooledObjectsParent.Get();
    engine::GameObject* copy =
        engine::Templates::InstantiateInactive(templatePath, container ? &container->transform : nullptr);
    if (copy)
    {
        list.push_back(PooledObject{copy, 0});
    }
    return copy;
}

void InitializePool()
{
    PoolingState& state = State();
    const PoolingSettings* settings = engine::Assets::Load<PoolingSettings>("Pooling System/Settings");
    state.objectsToPool = settings ? settings->objectsToPool : std::vector<PooledObjectSettings>{};
    state.pooledObjectsParent = engine::GameObject::Create("Pooled Objects");
    // The old entries are dropped, not reused; the new ones go under the container just created.
    state.pool.clear();
    for (const PooledObjectSettings& entry : state.objectsToPool)
    {
        if (entry.objectToPool.empty())
        {
            continue;
        }
        // Entries with the same path share a list and add up: amounts of 10 and 5 make 15 copies.
        auto& list = state.pool[entry.objectToPool];
        // A negative amount would turn into a huge size in the cast, so it is raised to 0 first.
        list.reserve(static_cast<std::size_t>(std::max(entry.minimumPooledAmount, 0)));
        for (int i = 0; i < entry.minimumPooledAmount; ++i)
        {
            if (!AddObjectToPool(list, entry.objectToPool))
            {
                // A template that fails once is given up, instead of failing again for each
                // remaining copy.
                break;
            }
        }
    }
}

// Initialize has already built the pools when the first load is reported, so that one is skipped
// to avoid building them twice.
void ResetPool(const engine::Scene&)
{
    PoolingState& state = State();
    if (state.skipFirstTime)
    {
        state.skipFirstTime = false;
        return;
    }
    InitializePool();
}

// Copies made ahead of each scene: past this a damaged count would fill the memory at every load.
constexpr engine::IntRange PooledAmountRange{0, 2000};

// An entry of the wrong kind is reported through the outer reader, under its index, and keeps its
// empty path. Read still appends it, and InitializePool passes over it.
void PooledObjectSettingsRead(const engine::AssetReader& reader, const engine::AssetReader& entry,
                              std::size_t index, PooledObjectSettings& out)
{
    if (entry.Kind() != engine::AssetKind::Object)
    {
        reader.Error("objectsToPool[" + std::to_string(index) + "]",
                     "should be an object; the entry is skipped");
        return;
    }
    entry.Read("objectToPool", out.objectToPool);
    entry.Read("minimumPooledAmount", out.minimumPooledAmount, PooledAmountRange);
}

} // namespace

void PoolingSettings::Read(engine::AssetReader& reader)
{
    const std::optional<engine::AssetReader> list = reader.Array("objectsToPool");
    if (!list)
    {
        return;
    }
    for (std::size_t i = 0; i < list->Size(); ++i)
    {
        PooledObjectSettings entry;
        PooledObjectSettingsRead(reader, list->Item(i), i, entry);
        objectsToPool.push_back(std::move(entry));
    }
}

void PoolingManager::Initialize()
{
    InitializePool();
    State().sceneLoaded =
        engine::SceneManager::SceneLoaded().Add(engine::Action<const engine::Scene&>::Bind<&ResetPool>());
}

// Example: a copy taken from the list carries -1. After it is deactivated, a search in frame 100
// sets it to 101 and moves on; in frame 101 it still waits, and from frame 102 it can be returned.
// The -1 also keeps a second search in the same frame from returning a copy that its caller has
// not activated yet.
engine::GameObject* PoolingManager::GetPooledObject(std::string_view templatePath)
{
    PoolingState& state = State();
    auto found = state.pool.find(templatePath);
    if (found == state.pool.end())
    {
        // The lookup works on the view directly; a string is built only for a path that is new to
        // the pool.
        found = state.pool.emplace(std::string(templatePath), std::vector<PooledObject>{}).first;
    }
    auto& list = found->second;
    auto frame = static_cast<long long>(engine::Time::FrameCount());
    for (PooledObject& pooled : list)
    {
        engine::GameObject* copy = pooled.pooledSceneObject.Get();
        // Skips copies that no longer exist and copies in use; neither has its frame number
        // changed.
        if (!copy || copy->ActiveInHierarchy())
        {
            continue;
        }
        if (pooled.availableFrame == -1)
        {
            pooled.availableFrame = frame + 1;
        }
        else if (frame > pooled.availableFrame)
        {
            pooled.availableFrame = -1;
            return copy;
        }
    }
    // The list has no upper limit here, so it grows to the largest number needed at once.
    return AddObjectToPool(list, templatePath);
}

engine::Transform* PoolingManager::PoolContainer()
{
    engine::GameObject* container = State().pooledObjectsParent.Get();
    return container ? &container->transform : nullptr;
}

// Counts entries in use as well as free ones; an unknown path gives 0 and creates no list.
int PoolingManager::PooledCount(std::string_view templatePath)
{
    auto& pool = State().pool;
    auto found = pool.find(templatePath);
    return found == pool.end() ? 0 : static_cast<int>(found->second.size());
}

} // namespace game
