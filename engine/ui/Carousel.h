#pragma once
// Carousel: a paged horizontal strip (the menu's pages, the map's locations). The pages are the
// active children of `content` with a RectTransform, in sibling order; the carousel lays each one
// out a viewport wide and as tall as the viewport, side by side, and keeps doing so when the
// viewport's width or the number of pages changes.
//
// Dragging moves the strip with the finger (with growing resistance past the first and last page).
// On release it snaps to the nearest page, except that a quick flick (released within flickTime of
// the drag's start) moves one page on in the flick's direction from the page where the drag began.
// onPageChanged follows every change of CurrentPage(), as soon as the new page is chosen (before the
// snap has run). Snaps run on real time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

class RectTransform;

class Carousel : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
    ObjectRef<RectTransform> content;
    // The visible window, one page wide; the carousel's own rectangle when unset.
    ObjectRef<RectTransform> viewport;
    // Authored: the page shown when the carousel starts.
    int startingPage = 0;
    // Authored, seconds of real time: the snap to a page.
    float snapDuration = 0.25f;
    // Authored, seconds of real time: a drag released this soon after it began is a flick.
    float flickTime = 0.25f;
    Event<int> onPageChanged;

    // The page shown, or being snapped to; startingPage until the carousel starts.
    int CurrentPage() const { return started || pageChosen ? currentPage : startingPage; }
    int PageCount() const;
    // Moves to `page` (clamped to the pages there are), sliding there when `animate`, at once
    // otherwise; raises onPageChanged when the page changed.
    void SetPage(int page, bool animate = true);

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Viewport width in the content's units; 0 when there is nothing to lay out.
    float PageWidth() const;
    // Places the pages and the content; true when something moved.
    bool Layout();
    void StopSnap();

    int currentPage = 0;
    // SetPage ran before Start, so the starting page no longer applies.
    bool pageChosen = false;
    bool started = false;
    float laidWidth = -1.0f;
    int laidPages = -1;
    bool dragging = false;
    int dragStartPage = 0;
    float dragStartX = 0.0f;
    float pointerStartX = 0.0f;
    double dragStartTime = 0.0;
    TweenHandle snap;
};

} // namespace engine
