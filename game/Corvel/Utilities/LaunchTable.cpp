// The launch initializers of the game, in registration order. Services of later builds are added to
// this table as they arrive; each row names the classes whose initializers must run first.

#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/InputSystem/InputManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/RankingSystem/RankingManager.h"
#include "Corvel/Systems/ScoreSystem/ScoreManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "Corvel/Systems/VibrationSystem/VibrationManager.h"
#include "Corvel/Utilities/InitializeOnLaunch.h"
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

std::vector<LaunchInitializer> InitializeOnLaunch::Registrations()
{
    return {
        {TypeId::Of<VibrationManager>(), "Initialize", &VibrationManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<UpgradesManager>(), "Initialize", &UpgradesManager::Initialize, {}},
        {TypeId::Of<ScoreManager>(), "Initialize", &ScoreManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<RankingManager>(), "Initialize", &RankingManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<PubSubManager>(), "Initialize", &PubSubManager::Initialize, {}},
        {TypeId::Of<PoolingManager>(), "Initialize", &PoolingManager::Initialize, {}},
        {TypeId::Of<OfflineManager>(), "Initialize", &OfflineManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<InputManager>(), "Initialize", &InputManager::Initialize, {}},
        {TypeId::Of<GameCurrencyManager>(), "Initialize", &GameCurrencyManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<AudioManager>(), "Initialize", &AudioManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<FXHelper>(), "Init", &FXHelper::Init, {}},
        {TypeId::Of<WorldMapManager>(), "InitLevelSettings", &WorldMapManager::InitLevelSettings, {}},
        {TypeId::Of<UnitUpgradesManager>(), "Initialize", &UnitUpgradesManager::Initialize, {}},
        {TypeId::Of<SoundManager>(), "Init", &SoundManager::Init, {}},
        {TypeId::Of<LevelManager>(), "LoadLastOpenedLevel", &LevelManager::LoadLastOpenedLevel,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<LocationManager>(), "LoadLastOpenedLevel", &LocationManager::LoadLastOpenedLevel, {}},
        {TypeId::Of<CoverManager>(), "Initialize", &CoverManager::Initialize, {}},
        {TypeId::Of<UnitManager>(), "Init", &UnitManager::Init, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<EnemyManager>(), "Init", &EnemyManager::Init, {}},
    };
}

} // namespace game
