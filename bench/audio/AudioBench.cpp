// Sound: how long the game's recipes take to synthesise, and what the audio update costs per frame
// (time and heap allocations) with 32 sounds playing, without a device and on OpenAL's null output.

#include "../support/AllocationCounter.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

void UseGameAssets()
{
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
}

struct LoadedRecipe
{
    std::string path;
    engine::AssetData json;
};

std::vector<LoadedRecipe> LoadRecipes()
{
    UseGameAssets();
    std::vector<LoadedRecipe> recipes;
    for (const std::string& name : engine::SoundLibrary::ClipNames())
    {
        std::string path = engine::SoundRecipe::PathOf(name);
        if (std::optional<engine::AssetData> json = engine::Assets::LoadData(path))
        {
            recipes.push_back({path, std::move(*json)});
        }
    }
    return recipes;
}

// Every recipe of the game, read and synthesised from scratch.
void SynthesizeAllRecipes(benchmark::State& state)
{
    std::vector<LoadedRecipe> recipes = LoadRecipes();
    double seconds = 0.0;
    for (auto _ : state)
    {
        for (const LoadedRecipe& recipe : recipes)
        {
            std::optional<engine::SoundRecipe> parsed =
                engine::SoundRecipe::Parse(recipe.json.Reader(recipe.path));
            engine::SynthesizedSound sound = parsed->Synthesize();
            seconds += static_cast<double>(sound.Length());
            benchmark::DoNotOptimize(sound.samples.data());
        }
    }
    state.counters["recipes"] = static_cast<double>(recipes.size());
    state.counters["sound_seconds_per_run"] =
        seconds / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(SynthesizeAllRecipes)->Unit(benchmark::kMillisecond);

// One recipe at a time, so the expensive ones stand out; registered per clip in main.
void SynthesizeRecipe(benchmark::State& state, const LoadedRecipe& recipe)
{
    std::optional<engine::SoundRecipe> parsed = engine::SoundRecipe::Parse(recipe.json.Reader(recipe.path));
    if (!parsed)
    {
        state.SkipWithError("the recipe is unusable");
        return;
    }
    for (auto _ : state)
    {
        engine::SynthesizedSound sound = parsed->Synthesize();
        benchmark::DoNotOptimize(sound.samples.data());
    }
}

// 32 sounds always playing: two looping tracks and 30 sources each firing a new shot, at a new pitch,
// whenever its last one ends. Arg 0: no device; arg 1: OpenAL's null output.
void AudioUpdateWith32Sounds(benchmark::State& state)
{
    bool device = state.range(0) == 1;
    UseGameAssets();
    engine::World::Reset();
    if (device && !engine::AudioDevice::Open())
    {
        state.SkipWithError("OpenAL has no output here");
        return;
    }
    // Every clip made before measuring: the device makes them on a thread of its own, whose
    // allocations would count here too.
    for (const std::string& name : engine::SoundLibrary::ClipNames())
    {
        engine::SoundLibrary::Samples(name);
    }
    auto clipOf = [](const char* name) {
        return engine::AudioClip{name, engine::SoundLibrary::Length(name).value_or(0.1f)};
    };
    const engine::AudioClip music = clipOf("Gameplay Soundtrack");
    const engine::AudioClip shots[] = {clipOf("Rifle Shot"), clipOf("Uzi Shot"), clipOf("Shotgun Shot"),
                                       clipOf("Zombie Hit")};
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 32; ++i)
    {
        auto* source =
            engine::GameObject::Create("Speaker " + std::to_string(i))->AddComponent<engine::AudioSource>();
        if (i < 2)
        {
            source->clip = music;
            source->loop = true;
            source->Play();
        }
        sources.push_back(source);
    }
    int frame = 0;
    auto step = [&]
    {
        for (std::size_t i = 2; i < sources.size(); ++i)
        {
            if (sources[i]->OneShots().empty())
            {
                sources[i]->SetPitch(0.8f + 0.01f * static_cast<float>((frame + static_cast<int>(i)) % 40));
                sources[i]->PlayOneShot(shots[i % 4], 0.7f);
            }
        }
        engine::World::Frame(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < 120; ++i)
    {
        step(); // every clip has sounded once and every container has grown
    }
    long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        step();
        ++frames;
    }
    long long allocated = bench_support::AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0);
    state.counters["voices"] = engine::AudioDevice::VoicesInUse();
    state.SetItemsProcessed(frames);
    engine::World::Reset();
    engine::AudioDevice::Close();
}
BENCHMARK(AudioUpdateWith32Sounds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("ALSOFT_DRIVERS", "null", 0); // measure OpenAL's work, not a sound card's
    static const std::vector<LoadedRecipe> recipes = LoadRecipes();
    for (const LoadedRecipe& recipe : recipes)
    {
        benchmark::RegisterBenchmark(("SynthesizeRecipe/" + recipe.path).c_str(),
                                     [&recipe](benchmark::State& state) { SynthesizeRecipe(state, recipe); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
