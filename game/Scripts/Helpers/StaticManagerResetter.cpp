/*
 * Empties static state that a new scene would otherwise inherit, all in Awake, so whatever
 * registers itself must be created after this component.
 */
#include "Scripts/Helpers/StaticManagerResetter.h"

#include "Scripts/Game/Characters/DPSCounter.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Cover/CoverManager.h"

namespace game
{

void StaticManagerResetter::Awake()
{
    UnitManager::ClearUnits();
    CoverManager::ClearCovers();
    EnemyManager::ClearEnemies();
    DPSCounter::ResetDamageDealt();
}

} // namespace game
