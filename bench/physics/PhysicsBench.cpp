// Physics queries and steps in a battle-sized world (about 400 colliders: three track tiles with
// covers and props, a squad with detectors, a horde, the two area volumes): the cost of a ray cast and
// of a 30-slot sphere overlap, and the heap allocations of each (the goal is none in steady state).

#include "../support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace
{

using engine::GameObject;
using engine::Physics;
using engine::Vector3;

// The game's layer numbers: the area volumes on "LevelArea", covers on "Cover", squad members on
// "Unit", track pieces on "Solid", zombies on "Enemy", the squad's detectors on "EnemyTrigger".
constexpr int AreaLayer = 8;
constexpr int CoverLayer = 9;
constexpr int UnitLayer = 10;
constexpr int SolidLayer = 11;
constexpr int EnemyLayer = 12;
constexpr int EnemyTriggerLayer = 15;
constexpr int ZombieCount = 240;
constexpr int UnitCount = 24;

// A fixed stream of points, the same in every run.
struct Points
{
    std::uint32_t state = 12345u;
    float Next(float low, float high)
    {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

GameObject* Make(const char* name, Vector3 position, int layer)
{
    GameObject* object = GameObject::Create(name);
    object->transform.SetPosition(position);
    object->layer = layer;
    return object;
}

struct Battle
{
    std::vector<GameObject*> zombies;
    int colliders = 0;
};

// The matrix a battle would author: detectors see only zombies, covers only the area volumes, the
// areas zombies, squad members and covers. Every other pair of trigger layers is left out.
void AuthorBattleMatrix()
{
    for (int layer = 0; layer < 32; ++layer)
    {
        if (layer != EnemyLayer)
        {
            Physics::IgnoreLayerCollision(EnemyTriggerLayer, layer);
        }
        if (layer != AreaLayer)
        {
            Physics::IgnoreLayerCollision(CoverLayer, layer);
        }
        if (layer != EnemyLayer && layer != UnitLayer && layer != CoverLayer)
        {
            Physics::IgnoreLayerCollision(AreaLayer, layer);
        }
    }
}

Battle BuildBattle(bool authoredMatrix = false)
{
    engine::World::Reset();
    if (authoredMatrix)
    {
        AuthorBattleMatrix();
    }
    Battle battle;
    Points points;
    for (int tile = 0; tile < 3; ++tile)
    {
        float z = 30.0f * static_cast<float>(tile);
        auto* ground = Make("Ground", {0, -0.5f, z + 15.0f}, SolidLayer)->AddComponent<engine::BoxCollider>();
        ground->size = {12, 1, 30};
        ++battle.colliders;
        for (int i = 0; i < 8; ++i)
        {
            auto* cover = Make("Cover", {points.Next(-5, 5), 0.5f, z + points.Next(0, 30)}, CoverLayer)
                              ->AddComponent<engine::BoxCollider>();
            cover->isTrigger = true;
            ++battle.colliders;
        }
        for (int i = 0; i < 20; ++i)
        {
            auto* prop = Make("Prop", {points.Next(-6, 6), 0.5f, z + points.Next(0, 30)}, SolidLayer)
                             ->AddComponent<engine::BoxCollider>();
            prop->size = {0.6f, 1, 0.6f};
            ++battle.colliders;
        }
    }
    for (int i = 0; i < UnitCount; ++i)
    {
        GameObject* unit = Make("Unit", {points.Next(-4, 4), 0.9f, points.Next(5, 15)}, UnitLayer);
        unit->AddComponent<engine::Rigidbody>()->isKinematic = true;
        unit->AddComponent<engine::CapsuleCollider>();
        for (float reach : {1.5f, 12.0f})
        {
            GameObject* detector = GameObject::Create("Detector", &unit->transform);
            detector->layer = EnemyTriggerLayer;
            auto* sphere = detector->AddComponent<engine::SphereCollider>();
            sphere->radius = reach;
            sphere->isTrigger = true;
        }
        battle.colliders += 3;
    }
    for (int i = 0; i < ZombieCount; ++i)
    {
        GameObject* zombie = Make("Zombie", {points.Next(-5, 5), 0.9f, points.Next(20, 90)}, EnemyLayer);
        auto* capsule = zombie->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        battle.zombies.push_back(zombie);
        ++battle.colliders;
    }
    for (Vector3 center : {Vector3{0, 1, 55}, Vector3{0, 1, 30}})
    {
        auto* area = Make("Area", center, AreaLayer)->AddComponent<engine::BoxCollider>();
        area->size = {14, 4, 50};
        area->isTrigger = true;
        ++battle.colliders;
    }
    // Two steps: everything placed, every overlap found, Bullet's pools and lists grown.
    engine::World::Frame(engine::Time::FixedDeltaTime());
    engine::World::Frame(engine::Time::FixedDeltaTime());
    return battle;
}

void ReportAllocations(benchmark::State& state, long long allocations, long long operations)
{
    state.counters["allocations_per_op"] = benchmark::Counter(
        operations ? static_cast<double>(allocations) / static_cast<double>(operations) : 0.0);
    state.SetItemsProcessed(operations);
}

// A bullet's swept test between two frames: a short ray against the enemy layer among the horde.
void RaycastShortSweep(benchmark::State& state)
{
    Battle battle = BuildBattle();
    state.counters["colliders"] = battle.colliders;
    Points points;
    std::vector<Vector3> origins;
    for (int i = 0; i < 1024; ++i)
    {
        origins.push_back({points.Next(-5, 5), 0.9f, points.Next(20, 90)});
    }
    engine::RaycastHit hit;
    long long hits = 0;
    long long casts = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        const Vector3& origin = origins[static_cast<std::size_t>(casts) & 1023u];
        hits += Physics::Raycast(origin, {0, 0, 1}, 2.0f, 1 << EnemyLayer, hit) ? 1 : 0;
        ++casts;
    }
    ReportAllocations(state, bench_support::AllocationCount() - before, casts);
    state.counters["hit_fraction"] = benchmark::Counter(casts ? static_cast<double>(hits) / casts : 0.0);
    engine::World::Reset();
}
BENCHMARK(RaycastShortSweep);

// A long ray down the whole track against every layer (a ground aim or a sniper's line).
void RaycastAcrossTheTrack(benchmark::State& state)
{
    Battle battle = BuildBattle();
    state.counters["colliders"] = battle.colliders;
    Points points;
    std::vector<Vector3> origins;
    for (int i = 0; i < 1024; ++i)
    {
        origins.push_back({points.Next(-5, 5), points.Next(0.2f, 1.6f), 0.0f});
    }
    engine::RaycastHit hit;
    long long casts = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        const Vector3& origin = origins[static_cast<std::size_t>(casts) & 1023u];
        benchmark::DoNotOptimize(Physics::Raycast(origin, {0, 0, 1}, 100.0f, Physics::AllLayers, hit));
        ++casts;
    }
    ReportAllocations(state, bench_support::AllocationCount() - before, casts);
    engine::World::Reset();
}
BENCHMARK(RaycastAcrossTheTrack);

// Splash damage: everything within the radius into the 30-slot shared buffer.
void OverlapSphereThirtySlots(benchmark::State& state)
{
    Battle battle = BuildBattle();
    state.counters["colliders"] = battle.colliders;
    float radius = static_cast<float>(state.range(0));
    Points points;
    std::vector<Vector3> centers;
    for (int i = 0; i < 1024; ++i)
    {
        centers.push_back({points.Next(-5, 5), 0.5f, points.Next(20, 90)});
    }
    std::array<engine::Collider*, 30> buffer{};
    long long found = 0;
    long long queries = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        const Vector3& center = centers[static_cast<std::size_t>(queries) & 1023u];
        found += Physics::OverlapSphereNonAlloc(center, radius, buffer.data(), 30, Physics::AllLayers);
        ++queries;
    }
    ReportAllocations(state, bench_support::AllocationCount() - before, queries);
    state.counters["found_per_query"] =
        benchmark::Counter(queries ? static_cast<double>(found) / queries : 0.0);
    engine::World::Reset();
}
BENCHMARK(OverlapSphereThirtySlots)->Arg(2)->Arg(5)->Arg(10);

// One frame (one fixed step) of the whole world with the horde walking (moved by its transforms, as
// agents do). Argument 0: every layer meets every layer (the default, the worst case: each detector
// overlaps props, covers and the other detectors); 1: the authored battle matrix.
void FixedStepWithWalkingHorde(benchmark::State& state)
{
    Battle battle = BuildBattle(state.range(0) == 1);
    state.counters["colliders"] = battle.colliders;
    // A few hundred steps first so the pair and contact lists reach their steady size.
    for (int step = 0; step < 300; ++step)
    {
        for (GameObject* zombie : battle.zombies)
        {
            zombie->transform.Translate({0, 0, -0.02f});
        }
        engine::World::Frame(engine::Time::FixedDeltaTime());
    }
    long long steps = 0;
    long long before = bench_support::AllocationCount();
    for (auto _ : state)
    {
        for (GameObject* zombie : battle.zombies)
        {
            zombie->transform.Translate({0, 0, (steps / 200) % 2 == 0 ? 0.02f : -0.02f});
        }
        engine::World::Frame(engine::Time::FixedDeltaTime());
        ++steps;
    }
    ReportAllocations(state, bench_support::AllocationCount() - before, steps);
    engine::World::Reset();
}
BENCHMARK(FixedStepWithWalkingHorde)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
