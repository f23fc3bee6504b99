#pragma once
// ScrollRect: a scroll view. Its `content` moves inside `viewport` (which clips what lies outside it)
// when the pointer drags it, keeps moving with the release velocity slowed by `decelerationRate`, and
// springs back inside its bounds. Drags that start on a child (a button in a row) scroll too.
//
// Bounds: on each scrolled axis the content must cover the viewport; content smaller than the
// viewport sits where its pivot puts it (pivot y 1: at the top). Elastic content may be pulled past
// its bounds with growing resistance and springs back in about `elasticity` seconds after release;
// clamped content stops at them; unrestricted content has none.
// Everything runs on real time, so a paused game still scrolls. Positions and velocity are in the
// content's anchoredPosition units (canvas units unless a parent between is scaled).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

class RectTransform;

enum class ScrollMovement
{
    Unrestricted,
    Elastic,
    Clamped,
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler
{
public:
    ObjectRef<RectTransform> content;
    // The clipping window; the scroll view's own rectangle when unset.
    ObjectRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    // Authored, seconds: how soon elastic content is back inside its bounds. [Limit: > 0]
    float elasticity = 0.1f;
    // Authored: keep moving after a release; the speed left after each second is this fraction of it.
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per second, as the content moves now. Settable (a fling by code).
    Vector2 velocity;

    // Stops the content where it is.
    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    // How far the content must move (content units) to be inside its bounds after moving by `delta`.
    Vector2 Offset(Vector2 delta) const;
    RectTransform* View() const;
    // Canvas units per unit of the content's anchoredPosition, per axis.
    Vector2 ContentScale() const;
    void SetContentPosition(Vector2 position);

    bool dragging = false;
    Vector2 pointerStart;
    Vector2 contentStart;
    Vector2 previousPosition;
};

namespace detail
{
// How far content pulled `overStretch` past its bounds is drawn: less and less the further it is
// pulled, never as much as the viewport's size. Same units in, same units out.
float RubberDelta(float overStretch, float viewSize);
} // namespace detail

} // namespace engine
