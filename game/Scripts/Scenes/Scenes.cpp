#include "Scripts/Scenes/Scenes.h"

#include "Generated/LayerIds.h"
#include "Generated/SceneIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/Game/Cameras/CameraMovement.h"
#include "Scripts/Game/Characters/Enemies/EnemyAreaTrigger.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawnerSettings.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitSpawner.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "Scripts/Game/Level_Generation/RoadTileTemplates.h"
#include "Scripts/Game/Visuals/PortraitStudio.h"
#include "Scripts/Helpers/Boot.h"
#include "Scripts/Helpers/FadeManager.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "Scripts/Helpers/PostProcessHelper.h"
#include "Scripts/Helpers/SetGameStateOnAwake.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "Scripts/Scenes/GameplaySceneSettings.h"
#include "Scripts/Scenes/MenuScene.h"
#include "Scripts/UI/Gameplay/LevelProgress.h"
#include "Scripts/UI/Gameplay/UICharacterUnlocked.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/animation/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenTemplates.h"

#include <string>

namespace game
{

namespace
{
constexpr const char* BattleScreenPath = "Gameplay/UI/Battle Screen";
constexpr const char* MenuScreenPath = "Main Menu/UI/Menu Screen";
} // namespace

void Scenes::Register()
{
    engine::SceneManager::Register(std::string(SceneIds::Boot), SceneIds::BootIndex, &BuildBoot);
    engine::SceneManager::Register(std::string(SceneIds::Main_Menu), SceneIds::Main_MenuIndex,
                                   &BuildMainMenu);
    engine::SceneManager::Register(std::string(SceneIds::Gameplay), SceneIds::GameplayIndex, &BuildGameplay);
}

namespace
{
struct InterfaceSwitch
{
    bool builds = true;
};
} // namespace

bool Scenes::BuildsInterface()
{
    return engine::WorldState<InterfaceSwitch>::Get().builds;
}

void Scenes::SetBuildsInterface(bool builds)
{
    engine::WorldState<InterfaceSwitch>::Get().builds = builds;
}

void Scenes::BuildBattleScreen(engine::GameObject& rig)
{
    engine::GameObject* screen = engine::ScreenTemplates::Build(BattleScreenPath);
    if (!screen)
    {
        return;
    }
    // What the screen cannot name itself: the rig it measures progress by and the canvas the drawer
    // converts pointer pixels with.
    if (auto* progress = screen->GetComponentInChildren<LevelProgress>(true))
    {
        progress->gameMovement = &rig;
    }
    if (auto* toggler = screen->GetComponentInChildren<UIUpgradePanelToggler>(true))
    {
        toggler->mainCanvas = screen->GetComponent<engine::Canvas>();
    }
    if (auto* unlocked = screen->GetComponentInChildren<UICharacterUnlocked>(true))
    {
        BuildPreviewStage(*screen, *unlocked);
    }
}

void Scenes::BuildPreviewStage(engine::GameObject& screen, UICharacterUnlocked& unlocked)
{
    // Far under the road, so the preview camera sees the new unit against the sky alone. The stage
    // stays asleep (no camera drawing) until the preview is shown.
    engine::GameObject* stage = engine::GameObject::Create("Preview Stage", nullptr, false);
    stage->transform.localPosition = {0.0f, -200.0f, 0.0f};
    engine::GameObject* eye = engine::GameObject::Create("Preview Camera", &stage->transform);
    eye->transform.localPosition = {0.0f, 1.11f, 4.0f}; // the big-headed, helmeted soldier whole
    eye->transform.localRotation = engine::Quaternion::Euler(4.0f, 180.0f, 0.0f);
    eye->AddComponent<engine::Camera>()->fieldOfView = 38.0f;
    auto texture = std::make_shared<engine::RenderTexture>(512, 512);
    eye->AddComponent<engine::CameraTarget>()->texture = texture;
    unlocked.unitPreviewSpawnPoint = stage;
    if (auto* image = screen.GetComponentInChildren<engine::RawImage>(true))
    {
        image->texture = texture;
    }
}

void Scenes::BuildBoot()
{
    engine::GameObject* fade = engine::GameObject::Create("Fade Canvas");
    auto* animator = fade->AddComponent<engine::Animator>();
    auto* fadeManager = fade->AddComponent<FadeManager>();
    fadeManager->fadeAnimator = animator;
    fadeManager->transitionTime = 0.25f;

    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<Boot>();
}

void Scenes::BuildMainMenu()
{
    engine::GameObject* state = engine::GameObject::Create("Game State");
    state->AddComponent<SetGameStateOnAwake>()->gameState = GameState::Menu;

    engine::GameObject* initializer = engine::GameObject::Create("Game Initializer");
    auto* gameInitializer = initializer->AddComponent<GameInitializer>();
    if (UnitSettings* rifle = engine::Assets::Load<UnitSettings>("Unit Settings/0_Rifle"))
    {
        gameInitializer->defaultSelectedUnits.push_back(rifle);
    }

    // The menu's 3D (the locations' maps) is seen by this camera; the pages draw over it.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = std::string(TagIds::MainCamera);
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = 50.0f;

    if (engine::GameObject* screen = engine::ScreenTemplates::Build(MenuScreenPath))
    {
        MenuScene::BuildTeamSelectionStage(*screen);
        MenuScene::BuildCharactersStage(*screen);
        MenuScene::BuildWorldMaps(*screen, *cameraObject);
    }

    // The unit buttons' portraits from the units' models, once per world, while a window shows them.
    PortraitStudio::Open();
}

void Scenes::BuildGameplay()
{
    // The reset comes first so it empties the registries before anything of this battle registers.
    engine::GameObject* state = engine::GameObject::Create("Game State");
    state->AddComponent<SetGameStateOnAwake>()->gameState = GameState::Game;
    state->AddComponent<StaticManagerResetter>();

    GameplaySceneSettings defaults;
    const GameplaySceneSettings* loaded = engine::Assets::Load<GameplaySceneSettings>("Gameplay/Scene");
    const GameplaySceneSettings& settings = loaded ? *loaded : defaults;

    // The battle rig carries the camera, the playable area and the battle area along the road.
    engine::GameObject* rig = engine::GameObject::Create("Game Movement");
    rig->tag = std::string(TagIds::World);
    auto* rigBody = rig->AddComponent<engine::Rigidbody>();
    rigBody->isKinematic = true;
    rigBody->useGravity = false;
    auto* movement = rig->AddComponent<CameraMovement>();
    movement->speed = settings.rigSpeed;
    movement->maxDistanceFromLastUnit = settings.maxDistanceFromLastUnit;

    engine::GameObject* playableArea = engine::GameObject::Create("Playable Area", &rig->transform);
    playableArea->tag = std::string(TagIds::Playable_Area);
    playableArea->layer = LayerIds::LevelAreaIndex;
    auto* playableVolume = playableArea->AddComponent<engine::BoxCollider>();
    playableVolume->isTrigger = true;
    playableVolume->center = settings.playableAreaCenter;
    playableVolume->size = settings.playableAreaSize;

    engine::GameObject* enemyArea = engine::GameObject::Create("Enemy Area", &rig->transform);
    enemyArea->tag = std::string(TagIds::Enemy_Area);
    enemyArea->layer = LayerIds::EnemyTriggerIndex;
    auto* enemyVolume = enemyArea->AddComponent<engine::BoxCollider>();
    enemyVolume->isTrigger = true;
    enemyVolume->center = settings.enemyAreaCenter;
    enemyVolume->size = settings.enemyAreaSize;
    enemyArea->AddComponent<EnemyAreaTrigger>();

    engine::GameObject* forward = engine::GameObject::Create("Camera Forward", &rig->transform);
    engine::GameObject* holder = engine::GameObject::Create("Camera Holder", &forward->transform);
    // The camera's offset lives on a parent: a shake moves the camera around its local origin and
    // puts it back there, which must be the viewpoint, not the rig's feet.
    engine::GameObject* cameraOffset = engine::GameObject::Create("Camera Offset", &holder->transform);
    cameraOffset->transform.localPosition = settings.cameraPosition;
    cameraOffset->transform.localRotation = engine::Quaternion::Euler(settings.cameraEulerAngles);
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", &cameraOffset->transform);
    cameraObject->tag = std::string(TagIds::MainCamera);
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = settings.cameraFieldOfView;
    forward->transform.localPosition = {0.0f, 0.0f, settings.cameraForwardDistance};
    holder->transform.localPosition = {0.0f, 0.0f, -settings.cameraForwardDistance};
    auto* view = rig->AddComponent<CameraDynamicView>();
    view->cameraHolder = holder;
    view->cameraForwardPositionOperator = forward;
    for (std::size_t i = 0; i < settings.cameraViewpoints.size(); ++i)
    {
        const auto& viewpoint = settings.cameraViewpoints[i];
        engine::GameObject* point =
            engine::GameObject::Create("Viewpoint " + std::to_string(i + 1), &forward->transform);
        point->transform.localPosition =
            viewpoint.position - engine::Vector3{0.0f, 0.0f, settings.cameraForwardDistance};
        point->transform.localRotation = engine::Quaternion::Euler(viewpoint.eulerAngles);
        view->points.emplace_back(point);
    }

    // Two looks for the screen: the normal one, and a bright one that flashes fade back from.
    engine::GameObject* post = engine::GameObject::Create("Post Processing");
    auto* normalLook = post->AddComponent<engine::PostProcessVolume>();
    normalLook->look = engine::PostProcessProfile::LoadNamed("Normal Look");
    auto* brightLook = post->AddComponent<engine::PostProcessVolume>();
    brightLook->look = engine::PostProcessProfile::LoadNamed("Bright Look");
    brightLook->weight = 0.0f;
    auto* flash = post->AddComponent<PostProcessHelper>();
    flash->normalVolume = normalLook;
    flash->brightVolume = brightLook;

    // The road is laid ahead of the rig; the navigation surface follows its oldest tile.
    engine::GameObject* road = engine::GameObject::Create("Road Spawner");
    engine::GameObject* surfaceObject = engine::GameObject::Create("Navigation Surface", &road->transform);
    auto* surface = surfaceObject->AddComponent<engine::NavigationSurface>();
    auto* roadSpawner = road->AddComponent<RoadSpawner>();
    roadSpawner->gameMovement = rig;
    roadSpawner->navMeshSurface = surface;
    roadSpawner->offset = RoadTileTemplates::TileLength();

    // The screen's drawer listens for units joining the squad, so it comes before the spawner.
    if (BuildsInterface())
    {
        BuildBattleScreen(*rig);
    }

    engine::GameObject* squad = engine::GameObject::Create("Unit Spawner");
    squad->transform.localPosition = settings.unitSpawnerPosition;
    squad->AddComponent<UnitSpawner>()->spawnRange = settings.unitSpawnRange;

    // The spawn point rides on the rig, ahead of the battle area.
    engine::GameObject* enemySpawner = engine::GameObject::Create("Enemy Spawner");
    engine::GameObject* spawnPoint = engine::GameObject::Create("Spawn Point", &rig->transform);
    auto* spawner = enemySpawner->AddComponent<EnemySpawner>();
    spawner->spawnPointTransform = spawnPoint;
    if (const auto* spawnerSettings = engine::Assets::Load<EnemySpawnerSettings>(EnemySpawnerSettings::Path))
    {
        spawnerSettings->Apply(*spawner);
        spawnPoint->transform.localPosition = spawnerSettings->spawnPointOffset;
    }
    // A world that starts in a battle has had no menu to open the studio.
    PortraitStudio::Open();
}

} // namespace game
