// Navigation: what a track advance costs to rebuild (at once, and spread over frames as the battle
// does it), and what the crowd costs per frame, with its heap allocations in a steady battle.
//
// The track is the battle's: road tiles 10 wide laid along +z, each carrying two wrecks, with agents
// wandering down it like zombies (a new random spot ahead whenever they are near the last one).

#include "../support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSurface.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

// Every block taken from the C heap, also by Recast and Detour, which allocate with malloc and so never
// reach the operator new counted by AllocationCounter. glibc lets a program define malloc over its own.
namespace
{
std::atomic<long long> heapBlocks{0};
}
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) noexcept
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace
{

constexpr float FrameStep = 1.0f / 60.0f;
constexpr float RoadHalfWidth = 5.0f;

// A small fixed generator: the same wrecks and destinations on every run.
class Lcg
{
public:
    explicit Lcg(std::uint32_t seed) : state(seed) {}
    float Next(float low, float high)
    {
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t state;
};

class Track
{
public:
    Track(float tileLength, int tileCount, int rebuildFrames) : length(tileLength)
    {
        surface = engine::GameObject::Create("Navigation Surface")->AddComponent<engine::NavigationSurface>();
        surface->settings.rebuildFrames = rebuildFrames;
        for (int k = 0; k < tileCount; ++k)
        {
            LayTile();
        }
        surface->Build();
    }

    // One advance: the newest tile laid, the oldest taken up (the sources only; the caller builds).
    void Advance()
    {
        LayTile();
        for (std::uint32_t id : tiles.front())
        {
            surface->RemoveSource(id);
        }
        tiles.pop_front();
    }

    engine::NavigationSurface& Surface() { return *surface; }
    // The laid road, along z.
    float Start() const { return static_cast<float>(nextTile - static_cast<int>(tiles.size())) * length; }
    float End() const { return static_cast<float>(nextTile) * length; }

private:
    void LayTile()
    {
        const float start = static_cast<float>(nextTile) * length;
        std::vector<std::uint32_t> ids;
        ids.push_back(
            surface->AddBox({0.0f, -0.5f, start + 0.5f * length}, {RoadHalfWidth, 0.5f, 0.5f * length}));
        for (int wreck = 0; wreck < 2; ++wreck)
        {
            const float z = start + length * (0.25f + 0.5f * static_cast<float>(wreck));
            ids.push_back(surface->AddBox({random.Next(-3.0f, 3.0f), 0.75f, z}, {0.8f, 0.75f, 1.2f},
                                          engine::Quaternion::Euler(0.0f, random.Next(0.0f, 90.0f), 0.0f),
                                          engine::NavigationArea::Obstacle));
        }
        tiles.push_back(std::move(ids));
        ++nextTile;
    }

    float length;
    engine::NavigationSurface* surface = nullptr;
    std::deque<std::vector<std::uint32_t>> tiles;
    int nextTile = 0;
    Lcg random{7};
};

void ReportBuild(benchmark::State& state, const engine::NavigationBuildResult& result)
{
    state.counters["tiles_built"] = result.tilesBuilt;
    state.counters["tiles_removed"] = result.tilesRemoved;
    state.counters["tiles_kept"] = result.tilesKept;
}

// A whole track built from nothing (the start of a level). Arguments: tile length, tiles.
void FullTrackBuild(benchmark::State& state)
{
    engine::World::Reset();
    Track track(static_cast<float>(state.range(0)), static_cast<int>(state.range(1)), 0);
    for (auto _ : state)
    {
        track.Surface().RemoveData();
        track.Surface().Build();
    }
    ReportBuild(state, track.Surface().LastBuild());
    engine::World::Reset();
}
BENCHMARK(FullTrackBuild)->Args({20, 8})->Args({30, 3})->Unit(benchmark::kMillisecond);

// One track advance built at once (Build): the changed tiles only.
void TrackAdvanceAtOnce(benchmark::State& state)
{
    engine::World::Reset();
    Track track(static_cast<float>(state.range(0)), static_cast<int>(state.range(1)), 0);
    const long long blocksBefore = heapBlocks.load();
    long long advances = 0;
    for (auto _ : state)
    {
        track.Advance();
        track.Surface().Build();
        ++advances;
    }
    ReportBuild(state, track.Surface().LastBuild());
    state.counters["heap_blocks_per_advance"] =
        static_cast<double>(heapBlocks.load() - blocksBefore) / static_cast<double>(std::max(advances, 1LL));
    engine::World::Reset();
}
BENCHMARK(TrackAdvanceAtOnce)->Args({20, 8})->Args({30, 3})->Unit(benchmark::kMillisecond);

// One track advance as the battle does it (Rebuild spread over rebuildFrames): the time of the worst
// frame of the rebuild, the surface alone. Arguments: rebuildFrames; the track is 8 tiles of 20.
void TrackAdvanceWorstFrame(benchmark::State& state)
{
    engine::World::Reset();
    const int rebuildFrames = static_cast<int>(state.range(0));
    Track track(20.0f, 8, rebuildFrames);
    double worstEver = 0.0;
    for (auto _ : state)
    {
        track.Advance();
        track.Surface().Rebuild();
        double worst = 0.0;
        for (int frame = 0; frame <= rebuildFrames; ++frame)
        {
            const auto start = std::chrono::steady_clock::now();
            engine::World::Frame(FrameStep);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, spent.count());
        }
        state.SetIterationTime(worst);
        worstEver = std::max(worstEver, worst);
        if (track.Surface().IsRebuilding())
        {
            state.SkipWithError("the rebuild was not swapped in on its frame");
            break;
        }
    }
    state.counters["worst_frame_ever_ms"] = worstEver * 1000.0;
    engine::World::Reset();
}
BENCHMARK(TrackAdvanceWorstFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Agents wandering down the track like zombies: every half second each one that is near its spot gets
// a new one a few units further down the road; one left off the surface (its tile taken up) comes back
// at the front, as the spawner would send a pooled zombie in again.
class Horde
{
public:
    Horde(int count, const Track& laidTrack) : track(laidTrack)
    {
        for (int i = 0; i < count; ++i)
        {
            engine::GameObject* body = engine::GameObject::Create("Zombie");
            body->transform.SetPosition(RandomSpot(track.Start() + 10.0f));
            engine::NavMeshAgent* agent = body->AddComponent<engine::NavMeshAgent>();
            agent->speed = random.Next(2.0f, 3.5f);
            agent->stoppingDistance = 2.7f;
            agents.push_back(agent);
        }
    }

    void Think(std::uint64_t frame)
    {
        const float back = track.Start() + 10.0f;
        for (std::size_t i = 0; i < agents.size(); ++i)
        {
            if ((frame + i) % 30 != 0)
            {
                continue;
            }
            engine::NavMeshAgent* agent = agents[i];
            if (!agent->IsOnSurface())
            {
                agent->Warp(RandomSpot(back));
            }
            if (!agent->HasDestination() || agent->RemainingDistance() < 1.4f * agent->stoppingDistance)
            {
                engine::Vector3 at = agent->GetTransform().Position();
                float z = at.z - 4.0f < back ? track.End() - 10.0f : at.z - 4.0f;
                agent->SetDestination({random.Next(-4.0f, 4.0f), at.y, z});
            }
        }
    }

private:
    engine::Vector3 RandomSpot(float back)
    {
        return {random.Next(-4.0f, 4.0f), 0.0f, random.Next(back, track.End() - 10.0f)};
    }

    const Track& track;
    std::vector<engine::NavMeshAgent*> agents;
    Lcg random{11};
};

void RunFrames(Horde& horde, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        horde.Think(engine::Time::FrameCount());
        engine::World::Frame(FrameStep);
    }
}

void CrowdFrame(benchmark::State& state)
{
    engine::World::Reset();
    Track track(20.0f, 8, 4);
    Horde horde(static_cast<int>(state.range(0)), track);
    RunFrames(horde, 240);
    const long long newBefore = bench_support::AllocationCount();
    const long long blocksBefore = heapBlocks.load();
    long long frames = 0;
    for (auto _ : state)
    {
        horde.Think(engine::Time::FrameCount());
        engine::World::Frame(FrameStep);
        ++frames;
    }
    const double perFrame = 1.0 / static_cast<double>(std::max(frames, 1LL));
    state.counters["new_per_frame"] =
        static_cast<double>(bench_support::AllocationCount() - newBefore) * perFrame;
    state.counters["heap_blocks_per_frame"] =
        static_cast<double>(heapBlocks.load() - blocksBefore) * perFrame;
    state.counters["agents_on_surface"] = engine::Navigation::ActiveAgentCount();
    engine::World::Reset();
}
BENCHMARK(CrowdFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A battle frame while the track advances under a horde: the worst frame from the request to the
// frame after the swap (when every agent whose path crossed a changed tile plans again), against the
// mean frame of the same battle without an advance. Arguments: agents; rebuildFrames 4.
void BattleAdvanceWorstFrame(benchmark::State& state)
{
    engine::World::Reset();
    constexpr int RebuildFrames = 4;
    Track track(20.0f, 8, RebuildFrames);
    Horde horde(static_cast<int>(state.range(0)), track);
    RunFrames(horde, 240);
    const auto calmStart = std::chrono::steady_clock::now();
    RunFrames(horde, 120);
    const std::chrono::duration<double> calm = std::chrono::steady_clock::now() - calmStart;
    for (auto _ : state)
    {
        track.Advance();
        track.Surface().Rebuild();
        double worst = 0.0;
        for (int frame = 0; frame <= RebuildFrames + 1; ++frame)
        {
            const auto start = std::chrono::steady_clock::now();
            RunFrames(horde, 1);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, spent.count());
        }
        state.SetIterationTime(worst);
        // The battle goes on between advances, as it does between road updates.
        RunFrames(horde, 54);
    }
    state.counters["calm_frame_ms"] = calm.count() / 120.0 * 1000.0;
    state.counters["agents_on_surface"] = engine::Navigation::ActiveAgentCount();
    engine::World::Reset();
}
BENCHMARK(BattleAdvanceWorstFrame)->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
