/*
 * Turns contacts with the area's collider into registry calls. Leaving also takes the zombie off
 * the placed list, so an exit can be what clears the level after the gates were reached.
 */
#include "Scripts/Game/Characters/Enemies/EnemyAreaTrigger.h"

#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game
{

void EnemyAreaTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (IEnemy* enemy = other.GetGameObject().GetComponent<IEnemy>())
    {
        EnemyManager::AddEnemy(enemy);
    }
}

void EnemyAreaTrigger::OnTriggerExit(engine::Collider& other)
{
    if (IEnemy* enemy = other.GetGameObject().GetComponent<IEnemy>())
    {
        EnemyManager::RemoveEnemy(enemy);
    }
}

} // namespace game
