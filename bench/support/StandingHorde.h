#pragma once
// A level-1 battle with a squad (four unless asked otherwise) against a standing horde, for the
// benchmarks: the spawner is switched off, zombies that die are replaced from the pool at once, and the squad
// is healed before it falls, so every measured frame has the same horde size.

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Game.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace bench_support
{

inline constexpr float Step = 1.0f / 60.0f;
inline constexpr int SquadSize = 4;

inline void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        engine::World::Frame(Step);
    }
}

// `squad`: how many roster entries join (as many as the roster has at most). With `presenting` the
// world does the visual-only work a window's frames do (posed rigs, the interface's draw list).
inline void EnterBattle(int squad = SquadSize, bool presenting = false)
{
    engine::World::Reset();
    engine::Application::SetPresenting(presenting);
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    game::Game::Launch();
    Frames(120);
    const auto& roster = game::UnitManager::UnitDataArray();
    for (int i = 0; i < squad && i < static_cast<int>(roster.size()); ++i)
    {
        if (!roster[static_cast<std::size_t>(i)]->IsSelected())
        {
            roster[static_cast<std::size_t>(i)]->Select();
        }
    }
    game::LevelManager::SelectLevel(game::LevelManager::levelSettings().front());
    game::LevelManager::LoadScene(game::SceneType::Game);
    Frames(30);
    engine::GameObject::Find("Enemy Spawner")->SetActive(false);
}

// One zombie from the pool, placed in the battle area ahead of the squad, as the spawner does.
inline void PlaceZombie(float rigZ)
{
    engine::GameObject* object = game::PoolingManager::GetPooledObject("Zombies/Zombie Small");
    auto* zombie = object ? object->GetComponent<game::Character>() : nullptr;
    if (!zombie)
    {
        return;
    }
    engine::Random& random = engine::Random::Shared();
    object->transform.SetPosition({random.Range(-4.5f, 4.5f), 0.0f, rigZ + random.Range(12.0f, 30.0f)});
    game::EnemyManager::AddEnemySpawned(dynamic_cast<game::IEnemy*>(zombie));
    zombie->UpdateStats(1);
    zombie->ReInit();
    object->SetActive(true);
}

inline int LivingZombies()
{
    int living = 0;
    for (const auto& zombie : game::EnemyManager::EnemySpawned())
    {
        living += zombie && zombie->IsAlive() ? 1 : 0;
    }
    return living;
}

// Tops the horde up to `horde` and keeps the squad standing.
inline void Maintain(int horde)
{
    const float rigZ = engine::GameObject::Find("Game Movement")->transform.Position().z;
    for (int missing = horde - LivingZombies(); missing > 0; --missing)
    {
        PlaceZombie(rigZ);
    }
    for (const auto& unit : game::UnitManager::Units())
    {
        if (unit && unit->Health() < 40.0f)
        {
            unit->Damage(-60.0f);
        }
    }
}

} // namespace bench_support
