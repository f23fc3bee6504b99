#pragma once
// RectTransform: the rectangle of an interface object, kept beside the object's Transform (a plain
// component, no behaviour). It places the object inside its parent's rectangle; the chain of parents
// ends at the nearest Canvas, whose rectangle is the whole screen.
//
// Units: anchors and pivot are fractions 0..1 (of the parent's rectangle, of the own rectangle);
// anchoredPosition and sizeDelta are canvas units (pixels = canvas units * Canvas::ScaleFactor()).
// Rectangles have their origin at the bottom-left, y up, like engine::Screen and Input's touches;
// ScreenRectTopLeft gives the same rectangle with the origin at the top-left, y down, as scripts
// want it.
//
// The Transform's localScale x and y scale the rectangle (and its children) about the pivot; its
// position, rotation and z scale are ignored here. A parent without a RectTransform passes its
// parent's rectangle through unchanged. Owned by its GameObject like any component.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine
{

class Canvas;

// An axis-aligned rectangle: (x, y) is its lowest corner in the coordinates it is given in.
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lowest edges included, highest excluded, so rectangles that share an edge never both hold a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    constexpr bool operator==(const Rect&) const = default;
};

class RectTransform : public Component
{
public:
    // Fractions of the parent's rectangle; equal anchors pin a point, different anchors stretch.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // Fraction of the own rectangle that anchoredPosition places (and that scale keeps still).
    Vector2 pivot{0.5f, 0.5f};
    // Canvas units from the anchors' reference point (the anchors' box at the pivot) to the pivot.
    Vector2 anchoredPosition{0.0f, 0.0f};
    // Canvas units added to the anchors' box; with pinned anchors it is the size.
    Vector2 sizeDelta{100.0f, 100.0f};

    // The own rectangle before scale, in the parent's unscaled canvas units (its layout size).
    Rect LocalRect() const;
    // Canvas units from the canvas's bottom-left corner, after the scales of the chain.
    Rect CanvasRect() const;
    // Screen pixels, origin bottom-left. Without a canvas above, canvas units are pixels.
    Rect ScreenRect() const;
    // Screen pixels, origin top-left, y down: (x, y) is the rectangle's top-left corner.
    Rect ScreenRectTopLeft() const;
    // The nearest Canvas on this object or above it; none when there is none.
    Canvas* GetCanvas() const;
};

namespace detail
{
// A rectangle in its own (unscaled) layout units and the map of those units to canvas units:
// canvas = offset + scale * local, per axis.
struct RectFrame
{
    Rect local;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};

    Rect ToCanvas() const;
};

// The frame of a canvas (or of the screen when there is no canvas) of this size in canvas units.
RectFrame RootFrame(Vector2 size);
// The frame of `rect` (on an object with this transform) inside its parent's frame.
RectFrame ChildFrame(const RectFrame& parent, const RectTransform& rect);
} // namespace detail

} // namespace engine
