#pragma once
// Layout groups: place the children of an object in a row, a column or a grid inside the object's
// rectangle, as rows of the upgrade drawer or a strip of unit buttons want. They run in the frame's
// Interface stage, before the interface is drawn or hit, so a child added or shown this frame is in
// place by the time anyone looks (Canvas::UpdateLayout runs them at once, for tests and tools).
//
// Only active children take part; a child with a LayoutElement that ignores layout is left alone.
// A placed child gets pinned anchors at the group's bottom-left corner and an anchored position for
// its own pivot, so its scale (a pulse, a punch) still works about that pivot and is not part of the
// layout. Sizes are the children's own (sizeDelta) unless the group controls them. All lengths are
// canvas units.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine
{

class RectTransform;

// Inner margins of a group, canvas units.
struct RectPadding
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// On a child: leave it where it is (a badge over a row, a darkener over a strip).
class LayoutElement : public Behaviour
{
public:
    bool ignoreLayout = false;
};

class LayoutGroup : public Behaviour
{
public:
    RectPadding padding;
    // Where the block of children sits inside the padded rectangle when it does not fill it.
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Authored: the group sets its own size along an axis to hold its children and padding (the
    // content of a scroll view), keeping its pivot still.
    bool fitWidth = false;
    bool fitHeight = false;

    // Places the children in the group's rectangle, whose size (canvas units, before scale) is
    // `size`. Returns the size the group has afterwards: other than `size` only along a fitted axis,
    // where the group has changed its own sizeDelta (the caller then works out its rectangle again).
    Vector2 Arrange(Vector2 size);

protected:
    struct Child
    {
        RectTransform* rect;
        Vector2 size;
    };
    // Lays the gathered children out in a group of `size`, placing them when `place` is set;
    // returns the size the children need, padding included.
    virtual Vector2 Layout(Vector2 size, bool place) = 0;
    // Puts a child's rectangle with its lower-left corner at (x, y) from the group's lower-left.
    static void Place(RectTransform& child, float x, float y, Vector2 size);
    // Where a block of `block` starts (lower-left) inside room of `room`, by childAlignment.
    Vector2 Align(Vector2 room, Vector2 block) const;
    // Fractions of the room left of and below the block: 0, 0.5 or 1 by childAlignment.
    Vector2 AlignmentFractions() const;

    // The children taking part this time, with their own sizes (scratch kept between frames).
    std::vector<Child> children;
};

// Children left to right (or right to left with reverseArrangement), each spacing apart.
class HorizontalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0.0f;
    // Authored: the group sets the children's widths (equal shares of the room) and heights (the
    // padded height).
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool reverseArrangement = false;

protected:
    Vector2 Layout(Vector2 size, bool place) override;
};

// Children top to bottom (or bottom to top with reverseArrangement), each spacing apart.
class VerticalLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0.0f;
    // Authored: the group sets the children's widths (the padded width) and heights (equal shares).
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool reverseArrangement = false;

protected:
    Vector2 Layout(Vector2 size, bool place) override;
};

// Children in cells of cellSize, filled left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Constraint
    {
        Flexible, // as many columns as fit the width
        FixedColumns,
        FixedRows,
    };
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    // Columns or rows for the fixed constraints. [Limit: >= 1]
    int constraintCount = 2;

protected:
    Vector2 Layout(Vector2 size, bool place) override;
};

} // namespace engine
