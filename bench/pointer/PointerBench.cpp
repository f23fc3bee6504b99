// Pointer routing: cost and heap allocations of a frame with the finger on the interface (a scroll
// view of button rows), while it drags the list and while it taps a button over and over, and of a
// frame with no finger down.

#include "../support/AllocationCounter.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <benchmark/benchmark.h>

namespace
{

// Builds a canvas holding a scroll view of button rows, feeds it touches through the input layer
// and times whole world frames. Each benchmark calls BuildList first, then runs untimed warm-up
// frames, and only after that reads the allocation count and enters the timed loop. Report turns
// the growth of that count into a figure per frame. The click subscriptions belong to the
// benchmark function, not to the scene, so it clears them itself before it resets the world.
constexpr float Step = 1.0f / 60.0f;
constexpr std::int64_t Finger = 1;

// One instance takes the clicks of all rows, so the total does not tell which button was hit.
struct Counter
{
    long long clicks = 0;
    void Count() { ++clicks; }
};

engine::RectTransform* AddRect(const char* name, engine::Transform& parent, engine::Vector2 corner,
                               engine::Vector2 size)
{
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
    // With both anchors and the pivot at the lower left, corner is the offset from the parent's
    // lower-left corner to this one's, and sizeDelta is the full size.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = corner;
    rect->sizeDelta = size;
    rect->GetGameObject().AddComponent<engine::Graphic>();
    return rect;
}

// A full-screen scroll view with `rows` button rows, 150 units apart from the bottom of its content.
void BuildList(int rows, Counter& counter, std::vector<engine::Subscription>& handles)
{
    engine::World::Reset();
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform* view = AddRect("Scroll View", canvas->transform, {0.0f, 0.0f}, {1080.0f, 1920.0f});
    auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
    // Eight rows make the content 1200 units high, less than the view's 1920; 64 rows make it
    // 9600.
    engine::RectTransform* content =
        AddRect("Content", view->GetTransform(), {0.0f, 0.0f}, {1080.0f, 150.0f * static_cast<float>(rows)});
    scroll->content = content;
    for (int row = 0; row < rows; ++row)
    {
        engine::RectTransform* rect = AddRect("Row", content->GetTransform(),
                                              {40.0f, 150.0f * static_cast<float>(row)}, {1000.0f, 120.0f});
        auto* button = rect->GetGameObject().AddComponent<engine::Button>();
        button->targetGraphic = rect->GetGameObject().GetComponent<engine::Graphic>();
        // The handler is bound to the counter's address, so the counter must stay in place and
        // outlive the handles.
        handles.push_back(button->onClick.Add<&Counter::Count>(&counter));
    }
}

void Frame()
{
    engine::World::Frame(Step);
}

void Report(benchmark::State& state, long long before, long long frames)
{
    // Read before touching state.counters, since adding an entry there can itself allocate.
    const long long allocated = bench_support::AllocationCount() - before;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0);
    state.SetItemsProcessed(frames);
}

void DragAList(benchmark::State& state)
{
    Counter counter;
    std::vector<engine::Subscription> handles;
    BuildList(static_cast<int>(state.range(0)), counter, handles);
    engine::Input::BeginFrame();
    engine::Input::TouchDown(Finger, {500.0f, 900.0f});
    Frame();
    // Up and down by 200 pixels, so the list stays in its bounds and the drag never ends.
    long long frame = 0;
    auto move = [&frame]
    {
        engine::Input::BeginFrame();
        // A triangle wave 40 frames long: frames 0 to 19 give 900 to 1090, frame 20 gives 1100 and
        // frame 39 is back at 910, so the finger moves 10 pixels per frame.
        const float y = 900.0f + static_cast<float>(frame % 40 < 20 ? frame % 20 : 20 - frame % 20) * 10.0f;
        engine::Input::TouchMove(Finger, {500.0f, y});
        Frame();
        ++frame;
    };
    for (int warm = 0; warm < 60; ++warm)
    {
        move();
    }
    const long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        move();
        ++frames;
    }
    Report(state, before, frames);
    benchmark::DoNotOptimize(counter.clicks);
    handles.clear();
    engine::World::Reset();
}
BENCHMARK(DragAList)->Arg(8)->Arg(64);

void TapAButton(benchmark::State& state)
{
    Counter counter;
    std::vector<engine::Subscription> handles;
    BuildList(static_cast<int>(state.range(0)), counter, handles);
    bool down = false;
    auto frame = [&down]
    {
        engine::Input::BeginFrame();
        // Press and release alternate, so a full tap takes two frames and one iteration measures
        // half a tap.
        if (down)
        {
            engine::Input::TouchUp(Finger, {500.0f, 60.0f});
        }
        else
        {
            engine::Input::TouchDown(Finger, {500.0f, 60.0f});
        }
        down = !down;
        Frame();
    };
    // An even number of frames, so the timed loop starts with the finger up.
    for (int warm = 0; warm < 60; ++warm)
    {
        frame();
    }
    const long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        frame();
        ++frames;
    }
    Report(state, before, frames);
    // The counter is not cleared after the warm-up, so clicks from its 30 taps are in this total
    // too.
    state.counters["clicks"] = benchmark::Counter(static_cast<double>(counter.clicks));
    handles.clear();
    engine::World::Reset();
}
BENCHMARK(TapAButton)->Arg(8)->Arg(64);

void NoFinger(benchmark::State& state)
{
    Counter counter;
    std::vector<engine::Subscription> handles;
    BuildList(static_cast<int>(state.range(0)), counter, handles);
    for (int warm = 0; warm < 10; ++warm)
    {
        engine::Input::BeginFrame();
        Frame();
    }
    const long long before = bench_support::AllocationCount();
    long long frames = 0;
    for (auto _ : state)
    {
        engine::Input::BeginFrame();
        Frame();
        ++frames;
    }
    Report(state, before, frames);
    handles.clear();
    engine::World::Reset();
}
BENCHMARK(NoFinger)->Arg(64);

} // namespace

BENCHMARK_MAIN();
