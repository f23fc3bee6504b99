// What the battle's look costs per frame: posing a horde of zombies (the argument is its size) in a
// mix of states, with the heap allocations per frame (the goal is none), and the same horde's whole
// frame with and without a window presenting.
#include "../support/AllocationCounter.h"
#include "Game.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ProceduralRig.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr float Step = 1.0f / 60.0f;

// A horde standing in rows, a quarter each idle, walking, attacking and fallen; the zombies' own
// behaviour is off so that only their animators and rigs run.
void MakeHorde(int count, bool presenting)
{
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    engine::Application::SetPresenting(presenting);
    const char* builds[] = {"Zombies/Zombie Small", "Zombies/Zombie Medium", "Zombies/Zombie Big"};
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject* zombie = engine::Templates::Instantiate(builds[i % 3]);
        zombie->transform.SetPosition(
            {static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) * 1.5f});
        zombie->GetComponent<game::Zombie>()->SetEnabled(false);
        auto* animator = zombie->GetComponent<engine::Animator>();
        switch (i % 4)
        {
        case 1:
            animator->SetFloat("Forward Speed", 1.5f);
            break;
        case 2:
            animator->SetBool("Is Attacking", true);
            break;
        case 3:
            animator->SetBool("IsDead", true);
            break;
        default:
            break;
        }
    }
    // Warm up: parts built, states entered, every fade over.
    for (int i = 0; i < 60; ++i)
    {
        engine::World::Frame(Step);
    }
}

void PoseHorde(benchmark::State& state)
{
    MakeHorde(static_cast<int>(state.range(0)), true);
    const long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        engine::ProceduralRig::PoseAll(Step);
        ++frames;
    }
    state.counters["rigs"] = engine::ProceduralRig::EnabledRigCount();
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames));
    engine::World::Reset();
}
BENCHMARK(PoseHorde)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The whole frame of the same horde: 0 headless, 1 with a window presenting.
void HordeFrame(benchmark::State& state)
{
    MakeHorde(200, state.range(0) == 1);
    const long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        engine::World::Frame(Step);
        ++frames;
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::AllocationCount() - before) / static_cast<double>(frames));
    engine::World::Reset();
}
BENCHMARK(HordeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
