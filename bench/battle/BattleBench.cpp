// A whole battle frame of level 1 with a squad of four against a standing horde: the frame cost at
// growing horde sizes, and the heap allocations per frame once the pools have grown (goal: none).
// The spawner is switched off; zombies that die are replaced from the pool at once, and the squad is
// healed before it falls, so every measured frame has the same horde size.
#include "../support/AllocationCounter.h"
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
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr float Step = 1.0f / 60.0f;
constexpr int SquadSize = 4;

void Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        engine::World::Frame(Step);
    }
}

void EnterBattle()
{
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    game::Game::Launch();
    Frames(120);
    const auto& roster = game::UnitManager::UnitDataArray();
    for (int i = 0; i < SquadSize && i < static_cast<int>(roster.size()); ++i)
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
void PlaceZombie(float rigZ)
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

int LivingZombies()
{
    int living = 0;
    for (const auto& zombie : game::EnemyManager::EnemySpawned())
    {
        living += zombie && zombie->IsAlive() ? 1 : 0;
    }
    return living;
}

// Tops the horde up to `horde` and keeps the squad standing.
void Maintain(int horde)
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

void BattleFrame(benchmark::State& state)
{
    const int horde = static_cast<int>(state.range(0));
    EnterBattle();
    // Warm up: the pools and every list grow to what this horde needs.
    for (int i = 0; i < 1800; ++i)
    {
        Maintain(horde);
        Frames(1);
    }
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Maintain(horde);
        const long long before = bench_support::AllocationCount();
        state.ResumeTiming();
        engine::World::Frame(Step);
        allocations += bench_support::AllocationCount() - before;
        ++frames;
    }
    state.counters["zombies"] = LivingZombies();
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::World::Reset();
}
BENCHMARK(BattleFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
