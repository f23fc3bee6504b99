#pragma once
// A presenting world with one canvas on a 1080 x 1920 screen (the reference resolution, so a canvas
// unit is a pixel), helpers to place interface objects by their rectangle, and questions about the
// draw list the way a person looks at the screen: which pixels are covered, in what colour.

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <string>

namespace ui_testing
{

class UiFixture : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        engine::Application::SetPresenting(true);
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    }

    engine::Transform& Root() const { return canvas->GetTransform(); }

    // An object whose rectangle is `r` inside its parent's (lower-left corner and size, units).
    static engine::RectTransform* AddRect(const std::string& name, engine::Transform& parent, engine::Rect r)
    {
        auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = {r.x, r.y};
        rect->sizeDelta = {r.width, r.height};
        return rect;
    }
    template <class T> static T* Add(const std::string& name, engine::Transform& parent, engine::Rect r)
    {
        return AddRect(name, parent, r)->GetGameObject().template AddComponent<T>();
    }

    static const engine::UiDrawList& Build()
    {
        engine::UiDrawList::Build();
        return engine::UiDrawList::Current();
    }

    // The front-most quad of the draw list covering the pixel centre `p` inside its clip; -1 when none.
    static int QuadAt(engine::Vector2 p)
    {
        const auto& vertices = engine::UiDrawList::Current().Vertices();
        for (int quad = static_cast<int>(vertices.size() / 4) - 1; quad >= 0; --quad)
        {
            const engine::UiVertex* v = &vertices[static_cast<std::size_t>(quad) * 4];
            const bool clipped =
                p.x < v->clip[0] || p.y < v->clip[1] || p.x >= v->clip[2] || p.y >= v->clip[3];
            if (!clipped && (InTriangle(p, v[0], v[1], v[2]) || InTriangle(p, v[0], v[2], v[3])))
            {
                return quad;
            }
        }
        return -1;
    }
    static bool Covers(engine::Vector2 p) { return QuadAt(p) >= 0; }

    // Area of every quad together, pixels (fills make triangles by folding a corner).
    static float CoveredArea()
    {
        const auto& vertices = engine::UiDrawList::Current().Vertices();
        float area = 0.0f;
        for (std::size_t quad = 0; quad + 3 < vertices.size(); quad += 4)
        {
            float twice = 0.0f;
            for (std::size_t i = 0; i < 4; ++i)
            {
                const engine::Vector2 a = vertices[quad + i].position;
                const engine::Vector2 b = vertices[quad + (i + 1) % 4].position;
                twice += a.x * b.y - b.x * a.y;
            }
            area += std::abs(twice) * 0.5f;
        }
        return area;
    }

    engine::Canvas* canvas = nullptr;

private:
    static bool InTriangle(engine::Vector2 p, const engine::UiVertex& a, const engine::UiVertex& b,
                           const engine::UiVertex& c)
    {
        auto side = [p](engine::Vector2 from, engine::Vector2 to)
        { return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x); };
        const float s0 = side(a.position, b.position);
        const float s1 = side(b.position, c.position);
        const float s2 = side(c.position, a.position);
        const bool folded = s0 == 0.0f && s1 == 0.0f && s2 == 0.0f;
        return !folded && ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0));
    }
};

} // namespace ui_testing
