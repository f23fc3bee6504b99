/*
 * Lays pages out side by side on a strip and shows one by shifting the strip left by whole page
 * widths. A drag writes the strip's x directly; its release picks a page and hands over to
 * SetPage, which tweens or jumps there. Drag, snap and layout all write that same x, so each stops
 * or waits for the others. Layout runs again from LateUpdate, but does work only when the width or
 * page count has changed.
 */
#include "engine/ui/Carousel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTween.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Calls `visit` with each page: the active children of `content` that have a rectangle.
template <class Visit> void ForEachPage(const RectTransform& content, Visit visit)
{
    // Counts only children that qualify as pages, so an inactive child leaves no gap in the strip
    // and the indices match PageCount().
    int index = 0;
    for (Transform* child : content.GetTransform().Children())
    {
        GameObject& page = child->GetGameObject();
        if (!page.ActiveSelf())
        {
            continue;
        }
        if (RectTransform* rect = page.GetComponent<RectTransform>())
        {
            visit(*rect, index++);
        }
    }
}

} // namespace

RectTransform* Carousel::View() const
{
    RectTransform* view = viewport.Get();
    return view ? view : GetGameObject().GetComponent<RectTransform>();
}

int Carousel::PageCount() const
{
    int count = 0;
    if (const RectTransform* strip = content.Get())
    {
        ForEachPage(*strip, [&count](RectTransform&, int) { ++count; });
    }
    return count;
}

float Carousel::PageWidth() const
{
    const RectTransform* view = View();
    return view ? std::max(view->LocalRect().width, 0.0f) : 0.0f;
}

bool Carousel::Layout()
{
    RectTransform* strip = content.Get();
    if (!strip)
    {
        return false;
    }
    const float width = PageWidth();
    const int pages = PageCount();
    // While nothing changed the strip's position is left alone; writing it on every call would
    // undo a running snap.
    if (width == laidWidth && pages == laidPages)
    {
        return false;
    }
    laidWidth = width;
    laidPages = pages;
    ForEachPage(*strip,
                [width](RectTransform& page, int index)
                {
                    // Anchored to the strip's left edge and stretched to its height, so x is a
                    // plain offset: at width 300, page 2 stands at 600 and the strip shows it at
                    // -600.
                    page.anchorMin = {0.0f, 0.0f};
                    page.anchorMax = {0.0f, 1.0f};
                    page.pivot = {0.0f, 0.5f};
                    page.anchoredPosition = {width * static_cast<float>(index), 0.0f};
                    page.sizeDelta = {width, 0.0f};
                });
    strip->anchorMin = {0.0f, 0.0f};
    strip->anchorMax = {0.0f, 1.0f};
    strip->pivot = {0.0f, 0.5f};
    strip->sizeDelta = {width * static_cast<float>(pages), 0.0f};
    currentPage = pages > 0 ? std::clamp(currentPage, 0, pages - 1) : 0;
    strip->anchoredPosition = {-width * static_cast<float>(currentPage), 0.0f};
    return true;
}

void Carousel::StopSnap()
{
    snap.Kill();
    snap = TweenHandle();
}

void Carousel::SetPage(int page, bool animate)
{
    RectTransform* strip = content.Get();
    // Layout comes first because it may clamp currentPage and move the strip, which would
    // overwrite a target set before it.
    Layout();
    StopSnap();
    const int pages = PageCount();
    const int chosen = pages > 0 ? std::clamp(page, 0, pages - 1) : 0;
    const bool changed = chosen != currentPage;
    currentPage = chosen;
    pageChosen = true;
    if (strip)
    {
        const float target = -PageWidth() * static_cast<float>(chosen);
        if (animate && snapDuration > 0.0f && IsActiveAndEnabled())
        {
            snap = UiTween::AnchoredPositionX(*strip, target, snapDuration)
                       .SetEase(Ease::OutCubic)
                       .SetRealTime();
        }
        else
        {
            strip->anchoredPosition.x = target;
        }
    }
    if (changed)
    {
        // Raised last, so a handler that calls SetPage again finds the page and the strip's
        // movement already settled.
        onPageChanged.Invoke(currentPage);
    }
}

void Carousel::OnBeginDrag(const PointerEventData& event)
{
    RectTransform* strip = content.Get();
    if (!strip)
    {
        return;
    }
    // A snap still running would fight the finger over the strip's x.
    StopSnap();
    dragging = true;
    dragStartPage = currentPage;
    dragStartX = strip->anchoredPosition.x;
    pointerStartX = event.position.x;
    dragStartTime = Time::RealtimeSinceStartup();
}

void Carousel::OnDrag(const PointerEventData& event)
{
    RectTransform* strip = content.Get();
    const RectTransform* view = View();
    const float width = PageWidth();
    if (!dragging || !strip || !view || width <= 0.0f)
    {
        return;
    }
    const Canvas* canvas = strip->GetCanvas();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    const float viewScale = view->CanvasRect().width / width;
    // From screen pixels to strip units: 200 pixels at 2 pixels per unit are 100 canvas units, and
    // in a view shown at half size those are 200 of the strip's own. Measured from the drag's
    // start, so per-frame errors do not add up.
    const float moved =
        (event.position.x - pointerStartX) / pixelsPerUnit / (viewScale > 0.0f ? viewScale : 1.0f);
    // Three pages of 300 allow x from -600 to 0; only the part beyond that goes through
    // RubberDelta.
    const float lowest = -width * static_cast<float>(std::max(PageCount() - 1, 0));
    const float wanted = dragStartX + moved;
    const float inside = std::clamp(wanted, lowest, 0.0f);
    strip->anchoredPosition.x = inside + detail::RubberDelta(wanted - inside, width);
}

void Carousel::OnEndDrag(const PointerEventData&)
{
    RectTransform* strip = content.Get();
    const float width = PageWidth();
    if (!dragging || !strip || width <= 0.0f)
    {
        dragging = false;
        return;
    }
    dragging = false;
    const float moved = strip->anchoredPosition.x - dragStartX;
    const double held = Time::RealtimeSinceStartup() - dragStartTime;
    // The nearest page: x = -460 at width 300 gives 1.53, so page 2. A quick flick replaces this
    // below, and SetPage clamps a step past either end.
    int target = static_cast<int>(std::lround(-strip->anchoredPosition.x / width));
    if (held <= static_cast<double>(flickTime) && moved != 0.0f)
    {
        // The strip moves left to show the next page.
        target = dragStartPage + (moved < 0.0f ? 1 : -1);
    }
    SetPage(target, true);
}

void Carousel::Start()
{
    if (!pageChosen)
    {
        currentPage = startingPage;
    }
    started = true;
    // PageWidth() is never negative, so -1 forces the layout to run and place the strip on the
    // starting page.
    laidWidth = -1.0f;
    Layout();
}

void Carousel::OnDisable()
{
    // Whatever was under way ends on a page, not between two.
    dragging = false;
    if (snap.IsActive())
    {
        snap.Complete();
    }
    else if (RectTransform* strip = content.Get())
    {
        // Dragging does not change currentPage, so an interrupted drag returns to the page it
        // left.
        strip->anchoredPosition.x = -PageWidth() * static_cast<float>(currentPage);
    }
    snap = TweenHandle();
}

void Carousel::LateUpdate()
{
    // A resized screen or an added page: lay out again and stand on the current page.
    if (!dragging && Layout())
    {
        // Layout has just put the strip on the current page; an older snap would pull it towards a
        // target computed from the old width.
        StopSnap();
    }
}

} // namespace engine
