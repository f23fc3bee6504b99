#pragma once
// A world with one canvas one pixel per canvas unit (a 1080 x 1920 screen at the reference size), a
// finger fed through engine::Input frame by frame, and rectangles placed by their bottom-left corner.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace testing_support
{

class PointerFixture : public WorldFixture
{
protected:
    static constexpr std::int64_t Finger = 7;

    void SetUp() override
    {
        WorldFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
    }

    void TearDown() override
    {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        WorldFixture::TearDown();
    }

    // A rectangle at (x, y) (its lowest corner, canvas units from its parent's lowest corner) of the
    // given size; with `hit` it carries a Graphic that UI ray casts see.
    engine::RectTransform* AddRect(const char* name, engine::Vector2 corner, engine::Vector2 size,
                                   engine::GameObject* parent = nullptr, bool hit = true)
    {
        engine::GameObject* object =
            engine::GameObject::Create(name, &(parent ? parent : canvasObject)->transform);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = corner;
        rect->sizeDelta = size;
        if (hit)
        {
            object->AddComponent<engine::Graphic>();
        }
        return rect;
    }

    // One frame each: the finger goes down, moves, lifts; Idle runs a frame without touching.
    static void Down(engine::Vector2 at)
    {
        engine::Input::BeginFrame();
        engine::Input::TouchDown(Finger, at);
        engine::World::Frame(FrameStep);
    }
    static void MoveTo(engine::Vector2 at)
    {
        engine::Input::BeginFrame();
        engine::Input::TouchMove(Finger, at);
        engine::World::Frame(FrameStep);
    }
    static void Up(engine::Vector2 at)
    {
        engine::Input::BeginFrame();
        engine::Input::TouchUp(Finger, at);
        engine::World::Frame(FrameStep);
    }
    static void Idle(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine::Input::BeginFrame();
            engine::World::Frame(FrameStep);
        }
    }
    // From `from` to `to` in `frames` even steps, the finger down all the way, then lifted at `to`.
    static void Swipe(engine::Vector2 from, engine::Vector2 to, int frames)
    {
        Down(from);
        for (int i = 1; i <= frames; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            MoveTo(from + (to - from) * t);
        }
        Up(to);
    }

    engine::GameObject* canvasObject = nullptr;
};

} // namespace testing_support
