/*
 * Keeps two lists of zombie handles in the world's state: enemyList holds the targets GetEnemy
 * chooses from, enemySpawned holds the zombies that must go before the level is cleared. The gates
 * event sets a wait flag; the clearing then happens at once in HandleGatesReached or in a later
 * RemoveEnemy, whichever finds enemySpawned empty. RemoveEnemy takes from both lists, so death and
 * leaving the area pass through the same test.
 */
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
struct EnemyManagerState
{
    std::vector<EnemyHandle> enemyList;
    std::vector<EnemyHandle> enemySpawned;
    bool waitForLastEnemyOnLevel = false;
    engine::Subscription gatesReached;
};

EnemyManagerState& State()
{
    return engine::WorldState<EnemyManagerState>::Get();
}

// Placed zombies destroyed without telling the registry count as gone.
bool NoSpawnedEnemyLeft(EnemyManagerState& state)
{
    std::erase_if(state.enemySpawned, [](const EnemyHandle& handle) { return !handle; });
    return state.enemySpawned.empty();
}

void DeclareLevelCleared(EnemyManagerState& state)
{
    PubSubManager::Publish(LevelClearedEvent{});
    state.waitForLastEnemyOnLevel = false;
}
} // namespace

void EnemyManager::Init()
{
    EnemyManagerState& state = State();
    // The old registration is dropped first; by assignment alone the new listener would be
    // registered while the old one still existed.
    state.gatesReached.Reset();
    state.gatesReached = PubSubManager::RegisterListener<GatesReachedByEnemyEvent>(
        Action::Bind<&EnemyManager::HandleGatesReached>());
    state.waitForLastEnemyOnLevel = false;
}

const std::vector<EnemyHandle>& EnemyManager::EnemyList()
{
    return State().enemyList;
}

const std::vector<EnemyHandle>& EnemyManager::EnemySpawned()
{
    return State().enemySpawned;
}

bool EnemyManager::waitForLastEnemyOnLevel()
{
    return State().waitForLastEnemyOnLevel;
}

bool EnemyManager::EnemyAvailable()
{
    const auto& list = State().enemyList;
    // Handles of destroyed zombies can remain in the list, so a list that is not empty does not
    // prove that there is a target.
    return std::any_of(list.begin(), list.end(), [](const EnemyHandle& handle) { return bool(handle); });
}

void EnemyManager::AddEnemy(IEnemy* enemy)
{
    if (enemy)
    {
        State().enemyList.emplace_back(enemy);
    }
}

void EnemyManager::RemoveEnemy(IEnemy* enemy)
{
    if (!enemy)
    {
        return;
    }
    EnemyManagerState& state = State();
    const EnemyHandle handle(enemy);
    // Only the first match goes: a zombie listed twice stays a target until it is removed a second
    // time.
    if (auto found = std::find(state.enemyList.begin(), state.enemyList.end(), handle);
        found != state.enemyList.end())
    {
        state.enemyList.erase(found);
    }
    if (auto found = std::find(state.enemySpawned.begin(), state.enemySpawned.end(), handle);
        found != state.enemySpawned.end())
    {
        state.enemySpawned.erase(found);
    }
    if (state.waitForLastEnemyOnLevel && NoSpawnedEnemyLeft(state))
    {
        DeclareLevelCleared(state);
    }
}

void EnemyManager::AddEnemySpawned(IEnemy* enemy)
{
    if (!enemy)
    {
        return;
    }
    EnemyManagerState& state = State();
    const EnemyHandle handle(enemy);
    if (std::find(state.enemySpawned.begin(), state.enemySpawned.end(), handle) == state.enemySpawned.end())
    {
        state.enemySpawned.push_back(handle);
    }
}

IEnemy* EnemyManager::GetEnemy(engine::Vector3 unitPos)
{
    IEnemy* best = nullptr;
    // This 0 is never compared with a score, since the first living zombie is taken through !best.
    float bestScore = 0.0f;
    for (const EnemyHandle& handle : State().enemyList)
    {
        IEnemy* enemy = handle.Get();
        if (!enemy)
        {
            continue;
        }
        const engine::Vector3 position = enemy->Position();
        // For a unit at x 2, a zombie at x 2, z 10 scores 10 and one at x -1, z 8 scores 8 + 3 =
        // 11, so the one in the unit's lane wins although it is farther along z.
        const float score = position.z + std::abs(position.x - unitPos.x);
        // Strictly smaller: a tie keeps the earlier zombie.
        if (!best || score < bestScore)
        {
            best = enemy;
            bestScore = score;
        }
    }
    return best;
}

void EnemyManager::HandleGatesReached()
{
    EnemyManagerState& state = State();
    // Set before the test, so that if placed zombies remain, the RemoveEnemy call for the last of
    // them declares the level cleared.
    state.waitForLastEnemyOnLevel = true;
    if (NoSpawnedEnemyLeft(state))
    {
        DeclareLevelCleared(state);
    }
}

void EnemyManager::ClearEnemies()
{
    EnemyManagerState& state = State();
    state.enemyList.clear();
    state.enemySpawned.clear();
    state.waitForLastEnemyOnLevel = false;
}

} // namespace game
