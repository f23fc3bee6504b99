// The renderer with a horde on screen: CPU time per rendered frame at 200 zombies, and draw calls
// per frame as the horde grows from 50 to 400 renderers of a few shared meshes (they must stay
// flat: one instanced call per mesh). Runs in a hidden window; software GL under a virtual display
// counts (xvfb-run bench_render). Without a display the program says so and skips. Last, the same
// measures for a real battle on screen.
#include "../support/AllocationCounter.h"
#include "../support/StandingHorde.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::unique_ptr<engine::Window> window;

// A low-poly figure: a box body and a box head, flat shaded (a vertex per face corner).
std::shared_ptr<engine::Mesh> Figure(engine::Color body, engine::Color head, float height)
{
    auto mesh = std::make_shared<engine::Mesh>();
    auto box = [&](engine::Vector3 centre, engine::Vector3 half, engine::Color colour)
    {
        const engine::Vector3 normals[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                           {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        for (engine::Vector3 n : normals)
        {
            engine::Vector3 u = n.y != 0.0f ? engine::Vector3{1, 0, 0} : engine::Vector3{0, 1, 0};
            engine::Vector3 v = engine::Vector3::Cross(n, u);
            auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (auto [a, b] : {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f},
                                std::pair{-1.0f, 1.0f}})
            {
                engine::Vector3 corner = n + u * a + v * b;
                engine::MeshVertex vertex;
                vertex.position = centre + engine::Vector3::Scale(corner, half);
                vertex.normal = n;
                vertex.color = colour;
                mesh->vertices.push_back(vertex);
            }
            mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    };
    box({0, height * 0.4f, 0}, {0.3f, height * 0.4f, 0.2f}, body);
    box({0, height * 0.9f, 0}, {0.18f, height * 0.12f, 0.18f}, head);
    return mesh;
}

// A battle-like view: the gameplay camera over a horde of `count` renderers of three meshes.
void BuildScene(int count)
{
    engine::World::Reset();
    engine::Application::SetPresenting(true);
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform.localPosition = {0, 14, -9};
    camera->transform.localRotation = engine::Quaternion::Euler(45, 0, 0);
    camera->AddComponent<engine::Camera>()->fieldOfView = 50.0f;

    static const std::vector<engine::SharedMesh> meshes{
        Figure({0.45f, 0.6f, 0.3f, 1}, {0.6f, 0.75f, 0.5f, 1}, 1.7f),
        Figure({0.5f, 0.35f, 0.45f, 1}, {0.65f, 0.8f, 0.55f, 1}, 1.6f),
        Figure({0.3f, 0.4f, 0.6f, 1}, {0.9f, 0.75f, 0.6f, 1}, 1.8f),
    };
    for (int i = 0; i < count; ++i)
    {
        engine::GameObject* zombie = engine::GameObject::Create("Zombie");
        zombie->transform.localPosition = {static_cast<float>(i % 20) * 0.6f - 6.0f, 0,
                                           4.0f + static_cast<float>(i / 20) * 0.8f};
        auto* renderer = zombie->AddComponent<engine::MeshRenderer>();
        renderer->mesh = meshes[static_cast<std::size_t>(i) % meshes.size()];
        renderer->castsBlobShadow = true;
    }
    engine::GameObject* sparks = engine::GameObject::Create("Sparks");
    sparks->transform.localPosition = {0, 1, 8};
    auto* particles = sparks->AddComponent<engine::ParticleSystem>();
    particles->looping = true;
    particles->emissionRate = 200.0f;
    particles->shapeAngle = 180.0f;
    particles->startSpeed = {1.0f, 3.0f};
    particles->startSize = {0.2f, 0.4f};
    particles->startColor = {1.0f, 0.7f, 0.2f, 1.0f};
    particles->maxParticles = 200;
    for (int frame = 0; frame < 60; ++frame)
    {
        engine::World::Frame(1.0f / 60.0f);
    }
}

void RenderFrame(engine::Renderer& renderer)
{
    renderer.RenderFrame(window->DrawableWidth(), window->DrawableHeight());
    renderer.WaitForGpu();
}

void FrameAtTwoHundredZombies(benchmark::State& state)
{
    BuildScene(200);
    engine::Renderer& renderer = window->GetRenderer();
    RenderFrame(renderer); // uploads the meshes
    long long allocations = bench_support::AllocationCount();
    for (auto _ : state)
    {
        RenderFrame(renderer);
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench_support::AllocationCount() - allocations) /
        static_cast<double>(state.iterations());
}
BENCHMARK(FrameAtTwoHundredZombies)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void DrawCallsAsTheHordeGrows(benchmark::State& state)
{
    BuildScene(static_cast<int>(state.range(0)));
    engine::Renderer& renderer = window->GetRenderer();
    for (auto _ : state)
    {
        RenderFrame(renderer);
    }
    state.counters["renderers"] = static_cast<double>(state.range(0));
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["mesh_batches"] = renderer.Stats().meshBatches;
}
BENCHMARK(DrawCallsAsTheHordeGrows)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The real thing: a level-1 battle with a squad of four and a standing horde of real zombies (each a
// posed rig of a dozen parts), world frame and rendering together. CPU time is the main thread's.
void BattleOnScreen(benchmark::State& state)
{
    const int horde = static_cast<int>(state.range(0));
    bench_support::EnterBattle();
    engine::Application::SetPresenting(true);
    engine::Renderer& renderer = window->GetRenderer();
    for (int i = 0; i < 600; ++i)
    {
        bench_support::Maintain(horde);
        engine::World::Frame(bench_support::Step);
    }
    RenderFrame(renderer); // uploads the meshes
    long long allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bench_support::Maintain(horde);
        const long long before = bench_support::AllocationCount();
        state.ResumeTiming();
        engine::World::Frame(bench_support::Step);
        RenderFrame(renderer);
        allocations += bench_support::AllocationCount() - before;
    }
    state.counters["zombies"] = bench_support::LivingZombies();
    state.counters["renderers"] = static_cast<double>(engine::RenderWorld::Renderers().size());
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BattleOnScreen)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::string problem;
    bool noDisplay = false;
    window = engine::Window::Open({.hidden = true}, problem, noDisplay);
    if (!window)
    {
        std::printf("bench_render: no window (%s); skipping. Run it as xvfb-run -a bench_render\n",
                    problem.c_str());
        return 0;
    }
    std::printf("GL: %s\n", window->Description().c_str());
    benchmark::RunSpecifiedBenchmarks();
    engine::World::Reset();
    window.reset();
    benchmark::Shutdown();
    return 0;
}
