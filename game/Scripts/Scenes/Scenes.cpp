#include "Scripts/Scenes/Scenes.h"

#include "Generated/SceneIds.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Helpers/Boot.h"
#include "Scripts/Helpers/FadeManager.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "Scripts/Helpers/SetGameStateOnAwake.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <string>

namespace game
{

void Scenes::Register()
{
    engine::SceneManager::Register(std::string(SceneIds::Boot), SceneIds::BootIndex, &BuildBoot);
    engine::SceneManager::Register(std::string(SceneIds::Main_Menu), SceneIds::Main_MenuIndex, &BuildMainMenu);
    engine::SceneManager::Register(std::string(SceneIds::Gameplay), SceneIds::GameplayIndex, &BuildGameplay);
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
}

void Scenes::BuildGameplay()
{
    engine::GameObject* state = engine::GameObject::Create("Game State");
    state->AddComponent<SetGameStateOnAwake>()->gameState = GameState::Game;
    state->AddComponent<StaticManagerResetter>();
}

} // namespace game
