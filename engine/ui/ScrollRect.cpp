/*
 * Moves one content rectangle under a viewport in response to pointer drags, and lets it glide or
 * spring once it is released. The drag handlers place the content directly from the pointer, while
 * LateUpdate measures its speed during the drag and spends that speed afterwards. Both ask Offset
 * how far a proposed move would leave the content outside its bounds, and both write through
 * SetContentPosition. A drag works from the start positions that OnBeginDrag stores, so moves
 * arriving without it are ignored.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Below this speed (units per second) the content counts as still.
constexpr float RestingSpeed = 1.0f;
// Closer than this to its bounds, returning content is put on them.
constexpr float SettleDistance = 0.01f;

// A critically damped spring toward `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime)
{
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        // Leftover speed would carry the content off the target again in the next frame.
        speed = 0.0f;
    }
    return output;
}

float Axis(const Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

float& AxisRef(Vector2& v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

// The canvas's pixels per canvas unit above `rect`; 1 without a canvas.
float PixelsPerUnit(const RectTransform& rect)
{
    const Canvas* canvas = rect.GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

} // namespace

// The result approaches viewSize but never reaches it: an overstretch of 100 in a view of 200
// gives about 43. The sign of the pull is kept, and a view without size gives 0 instead of
// dividing by it.
float detail::RubberDelta(float overStretch, float viewSize)
{
    if (viewSize <= 0.0f)
    {
        return 0.0f;
    }
    const float pulled = (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0.0f ? -pulled : pulled;
}

RectTransform* ScrollRect::View() const
{
    RectTransform* view = viewport.Get();
    return view ? view : GetGameObject().GetComponent<RectTransform>();
}

// Compares the parent's size on the canvas with its own local size, because anchoredPosition is
// expressed in the parent's space. A parent 100 units wide that covers 200 canvas units gives 2. A
// missing parent rectangle or an empty side counts as 1.
Vector2 ScrollRect::ContentScale() const
{
    const RectTransform* moved = content.Get();
    const Transform* parent = moved ? moved->GetTransform().Parent() : nullptr;
    const RectTransform* frame = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!frame)
    {
        return {1.0f, 1.0f};
    }
    const Rect local = frame->LocalRect();
    const Rect canvas = frame->CanvasRect();
    return {local.width > 0.0f ? canvas.width / local.width : 1.0f,
            local.height > 0.0f ? canvas.height / local.height : 1.0f};
}

// Works in canvas units, where content and viewport can be compared, and converts the answer back
// to content units at the end. Axes that do not scroll stay 0, as does everything in unrestricted
// movement.
Vector2 ScrollRect::Offset(Vector2 delta) const
{
    Vector2 offset;
    const RectTransform* moved = content.Get();
    const RectTransform* view = View();
    if (!moved || !view || movementType == ScrollMovement::Unrestricted)
    {
        return offset;
    }
    const Vector2 scale = ContentScale();
    const Rect contentRect = moved->CanvasRect();
    const Rect viewRect = view->CanvasRect();
    const bool scrolls[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!scrolls[axis])
        {
            continue;
        }
        const float shift = Axis(delta, axis) * Axis(scale, axis);
        float low = (axis == 0 ? contentRect.x : contentRect.y) + shift;
        float high = (axis == 0 ? contentRect.XMax() : contentRect.YMax()) + shift;
        const float viewLow = axis == 0 ? viewRect.x : viewRect.y;
        const float viewHigh = axis == 0 ? viewRect.XMax() : viewRect.YMax();
        const float room = (viewHigh - viewLow) - (high - low);
        // Content smaller than the viewport is treated as if it filled it, with the spare room
        // split by the pivot. In a viewport of 0 to 100, content at 30 to 70 with pivot 1 becomes
        // -30 to 70, so it needs +30 and ends at 60 to 100.
        if (room > 0.0f)
        {
            const float pivot = Axis(moved->pivot, axis);
            low -= room * pivot;
            high += room * (1.0f - pivot);
        }
        float needed = 0.0f;
        // The range is now at least as long as the viewport, so a gap can open at one end only and
        // one correction closes it.
        if (low > viewLow)
        {
            needed = viewLow - low;
        }
        else if (high < viewHigh)
        {
            needed = viewHigh - high;
        }
        const float perUnit = Axis(scale, axis);
        AxisRef(offset, axis) = perUnit != 0.0f ? needed / perUnit : 0.0f;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 position)
{
    RectTransform* moved = content.Get();
    if (!moved)
    {
        return;
    }
    // An axis that does not scroll keeps whatever position it was given elsewhere.
    if (horizontal)
    {
        moved->anchoredPosition.x = position.x;
    }
    if (vertical)
    {
        moved->anchoredPosition.y = position.y;
    }
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&)
{
    // A finger landing on a gliding list holds it.
    StopMovement();
}

void ScrollRect::OnBeginDrag(const PointerEventData& event)
{
    RectTransform* moved = content.Get();
    if (!moved)
    {
        return;
    }
    dragging = true;
    pointerStart = event.position;
    contentStart = moved->anchoredPosition;
    // LateUpdate takes its first drag speed from here, so movement from before the drag does not
    // count.
    previousPosition = moved->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event)
{
    RectTransform* moved = content.Get();
    if (!dragging || !moved)
    {
        return;
    }
    const float pixels = PixelsPerUnit(*moved);
    const Vector2 scale = ContentScale();
    const Vector2 pointerDelta = event.position - pointerStart;
    // Measured from the start of the drag rather than from the last event, so rounding and rubber
    // resistance do not build up. Pixels become canvas units first, then content units.
    Vector2 position{contentStart.x + pointerDelta.x / pixels / scale.x,
                     contentStart.y + pointerDelta.y / pixels / scale.y};
    // Offset expects a move relative to where the content is now, not an absolute position.
    const Vector2 offset = Offset(position - moved->anchoredPosition);
    position = position + offset;
    if (movementType == ScrollMovement::Elastic)
    {
        const Rect viewRect = View()->CanvasRect();
        if (offset.x != 0.0f)
        {
            // Adding the offset has put the content exactly on its bound; this lets it back out by
            // the damped distance. Pulled 100 past the edge of a 200 unit view, it shows about 43
            // past it.
            position.x -= detail::RubberDelta(offset.x, viewRect.width / scale.x);
        }
        if (offset.y != 0.0f)
        {
            position.y -= detail::RubberDelta(offset.y, viewRect.height / scale.y);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&)
{
    // The velocity is left alone, so the next LateUpdate glides on with it or springs back.
    dragging = false;
}

void ScrollRect::OnDisable()
{
    dragging = false;
    StopMovement();
}

void ScrollRect::LateUpdate()
{
    RectTransform* moved = content.Get();
    const float deltaTime = Time::UnscaledDeltaTime();
    // The drag speed below divides by deltaTime, so a frame without elapsed time is skipped.
    if (!moved || deltaTime <= 0.0f)
    {
        return;
    }
    const bool scrolls[2] = {horizontal, vertical};
    const Vector2 offset = Offset({});
    // Content that lies out of bounds enters here even at rest, for example after it was resized.
    if (!dragging && (offset.x != 0.0f || offset.y != 0.0f || velocity.x != 0.0f || velocity.y != 0.0f))
    {
        Vector2 position = moved->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis)
        {
            float& speed = AxisRef(velocity, axis);
            if (!scrolls[axis])
            {
                speed = 0.0f;
                continue;
            }
            float& at = AxisRef(position, axis);
            const float away = Axis(offset, axis);
            if (movementType == ScrollMovement::Elastic && away != 0.0f)
            {
                const float target = at + away;
                at = SmoothDamp(at, target, speed, elasticity, deltaTime);
                if (std::fabs(speed) < RestingSpeed)
                {
                    speed = 0.0f;
                }
                if (std::fabs(target - at) < SettleDistance)
                {
                    at = target;
                    speed = 0.0f;
                }
            }
            else if (inertia)
            {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate: two half-second steps leave the same speed as one full second.
                speed *= std::pow(decelerationRate, deltaTime);
                if (std::fabs(speed) < RestingSpeed)
                {
                    speed = 0.0f;
                }
                at += speed * deltaTime;
            }
            else
            {
                speed = 0.0f;
            }
        }
        if (movementType == ScrollMovement::Clamped)
        {
            // The content itself has not moved yet, so the whole step is tested before it is
            // written. An axis that had to be pushed back has hit its bound and loses its speed.
            const Vector2 back = Offset(position - moved->anchoredPosition);
            position = position + back;
            if (back.x != 0.0f)
            {
                velocity.x = 0.0f;
            }
            if (back.y != 0.0f)
            {
                velocity.y = 0.0f;
            }
        }
        SetContentPosition(position);
    }
    if (dragging && inertia)
    {
        // The release velocity: the drag's recent speed, smoothed over about a tenth of a second.
        const Vector2 moving{(moved->anchoredPosition.x - previousPosition.x) / deltaTime,
                             (moved->anchoredPosition.y - previousPosition.y) / deltaTime};
        // A frame of 0.02 seconds takes over a fifth of the new speed; frames of 0.1 seconds or
        // longer take all of it. Holding the pointer still therefore bleeds the speed away before
        // release.
        const float blend = std::min(1.0f, deltaTime * 10.0f);
        velocity = velocity + (moving - velocity) * blend;
    }
    previousPosition = moved->anchoredPosition;
}

} // namespace engine
