/*
 * Builds each interface tween from a getter and a setter for one value, which the public functions
 * hand to Animate. Animate runs a plain 0..1 tween on the component, and each step turns that
 * progress into a value with Blend and writes it through the setter. The start is captured inside
 * the step itself, so creating a tween neither reads nor changes the component.
 */
#include "engine/ui/UiTween.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace engine
{

namespace
{

// The float form is the base: the Vector2 and Color forms call it once per channel, so all of them
// end exactly alike.
float Blend(float from, float to, float t)
{
    return BlendExact(from, to, t);
}

Vector2 Blend(Vector2 from, Vector2 to, float t)
{
    return {Blend(from.x, to.x, t), Blend(from.y, to.y, t)};
}

Color Blend(Color from, Color to, float t)
{
    return {Blend(from.r, to.r, t), Blend(from.g, to.g, t), Blend(from.b, to.b, t), Blend(from.a, to.a, t)};
}

// A value tween over 0..1 whose first step reads the start from the component, so a delayed tween
// (or one placed late in a sequence) starts where the value is then.
template <class T, class V, class Get, class Set>
TweenHandle Animate(T& component, V to, float duration, Get get, Set set)
{
    // State one tween carries from step to step. The step lambda owns it, and is mutable so that
    // `from` and `started` persist.
    struct Run
    {
        ObjectRef<T> target;
        V from{};
        V to{};
        bool started = false;
    };
    // The blank `from` is never blended: the first step overwrites it before the setter runs.
    Run run{&component, V{}, to, false};
    return Tween::Value(&component, 0.0f, 1.0f, duration,
                        [run = std::move(run), get, set](float t) mutable
                        {
                            T* target = run.target.Get();
                            // The component may be gone by the time a step runs, so it is looked
                            // up each time instead of keeping the reference.
                            if (!target)
                            {
                                return;
                            }
                            // Read once only. Reading again on later steps would blend from a
                            // value this tween has already moved.
                            if (!run.started)
                            {
                                run.from = get(*target);
                                run.started = true;
                            }
                            set(*target, Blend(run.from, run.to, t));
                        });
}

} // namespace

TweenHandle UiTween::AnchoredPosition(RectTransform& rect, Vector2 to, float duration)
{
    return Animate(
        rect, to, duration, [](const RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

// Captures and writes x alone, so an X tween and a Y tween on one rectangle do not overwrite each
// other.
TweenHandle UiTween::AnchoredPositionX(RectTransform& rect, float to, float duration)
{
    return Animate(
        rect, to, duration, [](const RectTransform& r) { return r.anchoredPosition.x; },
        [](RectTransform& r, float v) { r.anchoredPosition.x = v; });
}

TweenHandle UiTween::AnchoredPositionY(RectTransform& rect, float to, float duration)
{
    return Animate(
        rect, to, duration, [](const RectTransform& r) { return r.anchoredPosition.y; },
        [](RectTransform& r, float v) { r.anchoredPosition.y = v; });
}

TweenHandle UiTween::SizeDelta(RectTransform& rect, Vector2 to, float duration)
{
    return Animate(
        rect, to, duration, [](const RectTransform& r) { return r.sizeDelta; },
        [](RectTransform& r, Vector2 v) { r.sizeDelta = v; });
}

// Steps go through SetFillAmount instead of a field, so the image applies its own range rule to
// each value.
TweenHandle UiTween::FillAmount(Image& image, float to, float duration)
{
    return Animate(
        image, to, duration, [](const Image& i) { return i.FillAmount(); },
        [](Image& i, float v) { i.SetFillAmount(v); });
}

TweenHandle UiTween::Tint(Graphic& graphic, Color to, float duration)
{
    return Animate(
        graphic, to, duration, [](const Graphic& g) { return g.color; },
        [](Graphic& g, Color v) { g.color = v; });
}

// Tint writes alpha too, so when both run on one graphic the later write in a frame wins.
TweenHandle UiTween::Alpha(Graphic& graphic, float to, float duration)
{
    return Animate(
        graphic, to, duration, [](const Graphic& g) { return g.color.a; },
        [](Graphic& g, float v) { g.color.a = v; });
}

} // namespace engine
