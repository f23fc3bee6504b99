// A squad's worth of rifles firing at a zombie in steady state: the cost of a battle frame with
// weapons, bullets and impacts, and the heap allocations per shot (the goal is none once the pools
// hold enough copies). The argument takes parts away to show where allocations come from: 0 the whole
// shot, 1 without the muzzle flash, 2 without the flash and the impact effects, 3 also without hits
// (the bullets fly through the target until their timed return).
#include "../support/AllocationCounter.h"
#include "../support/ImmortalTarget.h"
#include "Game.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

constexpr float Step = 1.0f / 60.0f;
constexpr int Shooters = 6;

void RiflesInSteadyState(benchmark::State& state)
{
    auto* dummy = bench_support::FreshWorldWithTarget({0, 0.5f, 8});
    engine::GameObject* target = &dummy->GetGameObject();
    std::vector<game::Weapon*> rifles;
    std::vector<engine::Subscription> counted;
    int shots = 0;
    struct Counter
    {
        int* shots;
        void HandleFire() { ++*shots; }
    } counter{&shots};
    for (int i = 0; i < Shooters; ++i)
    {
        engine::GameObject* object = engine::Templates::Instantiate("Weapons/Rifle");
        object->transform.SetPosition({static_cast<float>(i) - 2.5f, 0, 0});
        auto* rifle = object->GetComponent<game::Weapon>();
        rifle->UpdateWeaponCharacteristics(1.0f, 0.1f, 0.5f, 2.0f);
        rifle->SetTarget(dummy);
        counted.push_back(rifle->onFire.Add<&Counter::HandleFire>(&counter));
        rifle->FireTrigger(true);
        rifles.push_back(rifle);
    }
    if (state.range(0) >= 3)
    {
        target->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    }
    // Warm up: the pools grow to what the battle needs.
    for (int i = 0; i < 600; ++i)
    {
        engine::World::Frame(Step);
    }
    if (state.range(0) >= 1)
    {
        for (game::Weapon* rifle : rifles)
        {
            if (auto* flash = rifle->MuzzleFlash())
            {
                flash->SetEnabled(false);
            }
        }
    }
    if (state.range(0) >= 2)
    {
        for (engine::GameObject* object : engine::World::AllGameObjects())
        {
            if (auto* bullet = object->GetComponent<game::Bullet>())
            {
                bullet->impactPrefab.clear();
            }
        }
    }
    shots = 0;
    const long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        engine::World::Frame(Step);
    }
    const long long allocations = bench_support::AllocationCount() - before;
    state.counters["shots"] = shots;
    state.counters["allocations_per_shot"] =
        benchmark::Counter(shots ? static_cast<double>(allocations) / shots : 0.0);
    for (game::Weapon* rifle : rifles)
    {
        rifle->onFire.Remove<&Counter::HandleFire>(&counter);
    }
    engine::World::Reset();
}
BENCHMARK(RiflesInSteadyState)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

} // namespace

BENCHMARK_MAIN();
