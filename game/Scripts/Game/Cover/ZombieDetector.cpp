/*
 * Maintains the list of living zombies in the volume from three sources: trigger contacts, deaths
 * and being switched off. An entry ties a collider to its enemy and to a subscription on that
 * enemy's onDie, and the subscription is reset whenever its entry is dropped. Exits are matched by
 * collider, while deaths are found by asking each enemy whether it still lives.
 */
#include "Scripts/Game/Cover/ZombieDetector.h"

#include "Generated/TagIds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace game
{

bool ZombieDetector::Contains(const engine::Collider& collider) const
{
    return std::any_of(enemies.begin(), enemies.end(),
                       [&](const Entry& entry) { return entry.collider.Get() == &collider; });
}

IEnemy* ZombieDetector::FirstEnemy() const
{
    // Can be null although the list is not empty, when the first zombie's object is already gone.
    return enemies.empty() ? nullptr : enemies.front().enemy.Get();
}

void ZombieDetector::OnTriggerEnter(engine::Collider& other)
{
    // The Contains test keeps a collider from being listed, and its zombie's onDie from being
    // subscribed to, twice.
    if (!other.GetGameObject().CompareTag(TagIds::Enemy) || Contains(other))
    {
        return;
    }
    IEnemy* enemy = other.GetGameObject().GetComponent<IEnemy>();
    if (!enemy || !enemy->IsAlive())
    {
        return;
    }
    enemies.push_back(
        {&other, EnemyHandle(enemy), enemy->onDie().Add<&ZombieDetector::HandleEnemyDied>(this)});
    onEnemyListChanged.Invoke();
}

void ZombieDetector::OnTriggerExit(engine::Collider& other)
{
    if (!other.GetGameObject().CompareTag(TagIds::Enemy))
    {
        return;
    }
    auto found = std::find_if(enemies.begin(), enemies.end(),
                              [&](const Entry& entry) { return entry.collider.Get() == &other; });
    if (found == enemies.end())
    {
        return;
    }
    found->death.Reset();
    enemies.erase(found);
    onEnemyListChanged.Invoke();
}

void ZombieDetector::OnDisable()
{
    for (Entry& entry : enemies)
    {
        entry.death.Reset();
    }
    enemies.clear();
}

void ZombieDetector::HandleEnemyDied()
{
    // Compacted in place: a purge allocates nothing.
    auto kept = enemies.begin();
    // The event does not say who died, so each entry is checked. With A alive, B dead and C alive,
    // A stays, B's subscription is reset, C moves into B's place, and the erase below cuts off the
    // leftover third entry.
    for (auto entry = enemies.begin(); entry != enemies.end(); ++entry)
    {
        const IEnemy* enemy = entry->enemy.Get();
        if (enemy && enemy->IsAlive())
        {
            if (kept != entry)
            {
                *kept = std::move(*entry);
            }
            ++kept;
        }
        else
        {
            entry->death.Reset();
        }
    }
    enemies.erase(kept, enemies.end());
    onEnemyListChanged.Invoke();
}

} // namespace game
