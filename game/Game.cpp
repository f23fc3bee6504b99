/*
 * Sets up everything the game needs before its first frame, in two steps that must run in order.
 * RegisterContent tells the engine which record types exist and then registers the scenes,
 * templates and screens. Launch then configures collisions and graphics, brings up the services,
 * loads the player's preferences and requests the boot scene by name. That request relies on the
 * scenes registered in the first step. Neither step keeps state in Game itself; the one thing
 * remembered between calls is the flag that guards the record types.
 */
#include "Game.h"

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/AdvertisingSystem/AdvertisingSettings.h"
#include "Corvel/Systems/CreativeSystem/ScreenshotSettings.h"
#include "Corvel/Systems/CurrencySystem/GameCurrencySettings.h"
#include "Corvel/Systems/GraphicsSystem/GraphicsManager.h"
#include "Corvel/Systems/NotificationsSystem/NotificationsSettings.h"
#include "Corvel/Systems/OfflineSystem/OfflineSettings.h"
#include "Corvel/Systems/PoolingSystem/PoolingSettings.h"
#include "Corvel/Systems/RankingSystem/RankSettings.h"
#include "Corvel/Systems/SocialSystem/SocialSettings.h"
#include "Corvel/Systems/StoreReviewSystem/StoreReviewSettings.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Corvel/Utilities/Progressions/ArithmeticProgression.h"
#include "Corvel/Utilities/Progressions/CurveProgression.h"
#include "Corvel/Utilities/Progressions/GeometricProgression.h"
#include "Generated/LayerIds.h"
#include "Generated/SceneIds.h"
#include "Scripts/Game/Characters/CharacterSettings.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawnerSettings.h"
#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"
#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitSkin.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/Level_Generation/RoadTileSettings.h"
#include "Scripts/Game/Level_Generation/RoadTileTemplates.h"
#include "Scripts/Game/SFX/AudioMixer.h"
#include "Scripts/Game/SFX/SFXSettings.h"
#include "Scripts/Game/SFX/SoundRecipe.h"
#include "Scripts/Game/Visuals/LocationVisualSettings.h"
#include "Scripts/Game/Visuals/UnitPortraits.h"
#include "Scripts/Helpers/DebugOptions.h"
#include "Scripts/Helpers/GameLaunchTable.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/Scenes/GameTemplates.h"
#include "Scripts/Scenes/GameplaySceneSettings.h"
#include "Scripts/Scenes/Scenes.h"
#include "Scripts/UI/IconRecipe.h"
#include "Scripts/UI/ScreenReaders.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderPalette.h"

#include <mutex>

namespace game
{

void Game::RegisterContent()
{
    // Record types belong to the whole process while scenes and templates belong to a world, so
    // only the types sit behind this flag. A second world in the same process skips the block, and
    // call_once also makes a concurrent caller wait until the first registration has finished.
    static std::once_flag types;
    std::call_once(types,
                   []
                   {
                       engine::Assets::RegisterType<OfflineSettings>();
                       engine::Assets::RegisterType<RankSettings>();
                       engine::Assets::RegisterType<StoreReviewSettings>();
                       engine::Assets::RegisterType<SocialSettings>();
                       engine::Assets::RegisterType<NotificationsSettings>();
                       engine::Assets::RegisterType<ScreenshotSettings>();
                       engine::Assets::RegisterType<AdvertisingSettings>();
                       engine::Assets::RegisterType<PoolingSettings>();
                       engine::Assets::RegisterType<GameplaySceneSettings>();
                       engine::Assets::RegisterType<UnitSettings>();
                       engine::Assets::RegisterType<GameCurrencySettings>();
                       // The three concrete progressions are registered under BaseProgression's
                       // type name, so a field that asks for a progression can name a record of
                       // any of these kinds. A new kind needs its own line here with the same
                       // argument. SimpleProgression has no line because it is only a shared base
                       // class.
                       engine::Assets::RegisterType<ArithmeticProgression>(BaseProgression::TypeName);
                       engine::Assets::RegisterType<GeometricProgression>(BaseProgression::TypeName);
                       engine::Assets::RegisterType<CurveProgression>(BaseProgression::TypeName);
                       engine::Assets::RegisterType<UpgradePriceSettings>();
                       engine::Assets::RegisterType<UpgradeValueSettings>();
                       engine::Assets::RegisterType<UpgradeSettings>();
                       engine::Assets::RegisterType<LevelSettings>();
                       engine::Assets::RegisterType<LocationSettings>();
                       engine::Assets::RegisterType<RoadTileSettings>();
                       engine::Assets::RegisterType<CharacterSettings>();
                       // Registered under CharacterSettings, so a unit upgrade record also counts
                       // as a character record where one is asked for.
                       engine::Assets::RegisterType<UnitUpgradeSettings>(CharacterSettings::TypeName);
                       engine::Assets::RegisterType<AudioMixer>();
                       engine::Assets::RegisterType<SFXSettings>();
                       engine::Assets::RegisterType<SoundRecipe>();
                       engine::Assets::RegisterType<IconRecipe>();
                       engine::Assets::RegisterType<UnitBaseSettings>();
                       engine::Assets::RegisterType<ZombieSettings>();
                       engine::Assets::RegisterType<EnemySpawnerSettings>();
                       engine::Assets::RegisterType<UnitSkin>();
                       engine::Assets::RegisterType<LocationVisualSettings>();
                       engine::Assets::RegisterType<engine::RenderPalette>();
                       engine::Assets::RegisterType<engine::PostProcessProfile>();
                   });
    // From here on the calls run for every world, outside the once flag. A new scene, template or
    // screen therefore belongs below this point, and a new record type belongs in the block above.
    ScreenReaders::Register();
    UnitPortraits::Register();
    Scenes::Register();
    GameTemplates::Register();
    RoadTileTemplates::Register();
    ScreenReaders::RegisterScreens();
}

void Game::Launch()
{
    // Nothing reacts to two zombies' or two soldiers' bodies meeting (navigation keeps them apart),
    // and a horde makes many such pairs.
    engine::Physics::IgnoreLayerCollision(LayerIds::EnemyIndex, LayerIds::EnemyIndex);
    // Each of these calls pairs a layer with itself: 12 with 12 for enemies and 10 with 10 here.
    // The pair of 10 and 12 is not touched, so contacts between a soldier and a zombie stay as
    // they were.
    engine::Physics::IgnoreLayerCollision(LayerIds::UnitIndex, LayerIds::UnitIndex);
    GraphicsManager::Initialize();
    // The table supplies the services to start, so adding one is a change to GameLaunchTable
    // rather than to this function.
    CorvelCore::Initialize(GameLaunchTable::Registrations());
    PlayerPreferences::Load();
    DebugOptions::Register();
    // This only queues the scene. The name must match one that RegisterContent has registered,
    // which is why Launch comes second.
    engine::SceneManager::LoadSceneAsync(SceneIds::Boot);
}

} // namespace game
