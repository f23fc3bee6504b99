/*
 * Works out interface rectangles on request by climbing from an object to the nearest Canvas and
 * composing one frame per level on the way back. Nothing is cached, so every query sees the
 * current anchors, scales and screen size and pays for the whole climb. The public queries differ
 * in what they take from the last frame: the unscaled layout box, canvas units, or pixels with
 * either vertical origin.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine
{

namespace detail
{

Rect RectFrame::ToCanvas() const
{
    // A negative scale mirrors the rectangle; its corners swap but it stays axis-aligned.
    const float x0 = offset.x + scale.x * local.x;
    const float x1 = offset.x + scale.x * local.XMax();
    const float y0 = offset.y + scale.y * local.y;
    const float y1 = offset.y + scale.y * local.YMax();
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

RectFrame RootFrame(Vector2 size)
{
    return RectFrame{Rect{0.0f, 0.0f, size.x, size.y}, {1.0f, 1.0f}, {0.0f, 0.0f}};
}

// Along x, in a 1000 wide unscaled parent, centre anchors and pivot with sizeDelta 100 give
// pivotAt 500 and a local box of 450..550. With localScale 2 the offset is 500 - 2 * 500 = -500,
// so the canvas box is 400..600: twice as wide, still centred on 500.
RectFrame ChildFrame(const RectFrame& parent, const RectTransform& rect)
{
    const Rect& p = parent.local;
    const Vector2 boxMin{p.x + rect.anchorMin.x * p.width, p.y + rect.anchorMin.y * p.height};
    const Vector2 boxMax{p.x + rect.anchorMax.x * p.width, p.y + rect.anchorMax.y * p.height};
    const Vector2 size{boxMax.x - boxMin.x + rect.sizeDelta.x, boxMax.y - boxMin.y + rect.sizeDelta.y};
    const Vector2 pivotAt{boxMin.x + (boxMax.x - boxMin.x) * rect.pivot.x + rect.anchoredPosition.x,
                          boxMin.y + (boxMax.y - boxMin.y) * rect.pivot.y + rect.anchoredPosition.y};
    const Vector3 s = rect.GetTransform().localScale;

    RectFrame frame;
    frame.local = {pivotAt.x - rect.pivot.x * size.x, pivotAt.y - rect.pivot.y * size.y, size.x, size.y};
    // Scale about the pivot inside the parent, then the parent's own map.
    frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    frame.offset = {parent.offset.x + parent.scale.x * (pivotAt.x - s.x * pivotAt.x),
                    parent.offset.y + parent.scale.y * (pivotAt.y - s.y * pivotAt.y)};
    return frame;
}

} // namespace detail

namespace
{

// A Canvas ends the climb at once, so a RectTransform on the canvas object itself has no effect.
detail::RectFrame FrameOf(const Transform& transform)
{
    const GameObject& object = transform.GetGameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>())
    {
        return detail::RootFrame(canvas->Size());
    }
    const detail::RectFrame parent =
        transform.Parent()
            ? FrameOf(*transform.Parent())
            : detail::RootFrame({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? detail::ChildFrame(parent, *rect) : parent;
}

} // namespace

Rect RectTransform::LocalRect() const
{
    return FrameOf(GetTransform()).local;
}

Rect RectTransform::CanvasRect() const
{
    return FrameOf(GetTransform()).ToCanvas();
}

Rect RectTransform::ScreenRect() const
{
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const Rect r = CanvasRect();
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

Rect RectTransform::ScreenRectTopLeft() const
{
    const Rect r = ScreenRect();
    // A top edge at y 300 on an 800 high screen becomes 500.
    return {r.x, static_cast<float>(Screen::Height()) - r.YMax(), r.width, r.height};
}

Canvas* RectTransform::GetCanvas() const
{
    return GetGameObject().GetComponentInParent<Canvas>();
}

} // namespace engine
