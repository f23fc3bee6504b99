// A combat drone hovering over its unit and shooting at a zombie, in steady state: the cost of a frame
// with a deployed device and its heap allocations per frame (the goal is none once the bullet pool
// and impact pools hold enough copies). Drones fly their whole 15 s in turn to fill the pools; the
// next one's time covers the measured frames.
#include "../support/AllocationCounter.h"
#include "../support/ImmortalTarget.h"
#include "Game.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr float Step = 1.0f / 60.0f;
constexpr int MeasuredFrames = 600;
constexpr int WarmUpDrones = 4;

void DroneInSteadyState(benchmark::State& state)
{
    game::EnemyManager::AddEnemy(bench_support::FreshWorldWithTarget({0, 0.5f, 10}));
    engine::GameObject* unit = engine::GameObject::Create("Unit");
    auto launch = [unit]
    {
        engine::GameObject* drone = engine::Templates::Instantiate(
            "Abilities Settings/Ability Templates/Flying Drone", {0, 2, 0}, engine::Quaternion::Identity());
        drone->GetComponent<game::FlyingDrone>()->Init(1.0f, unit);
    };
    // Warm up: drones fly their whole time one after another, so the pools grow to what one needs.
    for (int drone = 0; drone < WarmUpDrones; ++drone)
    {
        launch();
        for (int i = 0; i < 20 * 60; ++i)
        {
            engine::World::Frame(Step);
        }
    }
    launch();
    for (int i = 0; i < 60; ++i)
    {
        engine::World::Frame(Step);
    }
    const long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        engine::World::Frame(Step);
    }
    const long long allocations = bench_support::AllocationCount() - before;

    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    engine::World::Reset();
}
BENCHMARK(DroneInSteadyState)->Iterations(MeasuredFrames);

} // namespace

BENCHMARK_MAIN();
