/*
 * Builds the table that ties each service's type to its static start-up function and to the types
 * that must be initialized before it. Nothing runs here: the rows hold only function pointers, and
 * the caller decides when to invoke them.
 */
#include "Scripts/Helpers/GameLaunchTable.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/WorldMapManager.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/Game/Upgrades/UnitUpgradesManager.h"
#include "Scripts/Helpers/FXHelper.h"

namespace game
{

using engine::TypeId;

std::vector<LaunchInitializer> GameLaunchTable::Registrations()
{
    // Empty braces in the last field declare no prerequisite. LevelManager and UnitManager both
    // name PubSubManager, which has no row in this table, so its initializer has to be registered
    // elsewhere. Two rows share the name LoadLastOpenedLevel, so the type is needed to tell them
    // apart.
    return {
        {TypeId::Of<FXHelper>(), "Init", &FXHelper::Init, {}},
        {TypeId::Of<WorldMapManager>(), "InitLevelSettings", &WorldMapManager::InitLevelSettings, {}},
        {TypeId::Of<UnitUpgradesManager>(), "Initialize", &UnitUpgradesManager::Initialize, {}},
        {TypeId::Of<SoundManager>(), "Init", &SoundManager::Init, {}},
        {TypeId::Of<LevelManager>(),
         "LoadLastOpenedLevel",
         &LevelManager::LoadLastOpenedLevel,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<LocationManager>(), "LoadLastOpenedLevel", &LocationManager::LoadLastOpenedLevel, {}},
        {TypeId::Of<CoverManager>(), "Initialize", &CoverManager::Initialize, {}},
        {TypeId::Of<UnitManager>(), "Init", &UnitManager::Init, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<EnemyManager>(), "Init", &EnemyManager::Init, {}},
    };
}

} // namespace game
