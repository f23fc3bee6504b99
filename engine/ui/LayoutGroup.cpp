/*
 * Turns a group's active children into a row, a column or a grid by rewriting their anchors, size
 * and position. Arrange gathers them into the shared `children` list, and the subclass's Layout
 * reads that list, so Layout depends on Arrange having filled it. Layout works out the size of the
 * whole block, then, when asked to place, offsets it with Align and hands rectangles to Place.
 * Coordinates run from the group's lower-left corner with y up, which is why top-down orders
 * subtract.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Vector2 LayoutGroup::Arrange(Vector2 size)
{
    children.clear();
    for (const Transform* child : GetTransform().Children())
    {
        const GameObject& object = child->GetGameObject();
        // An inactive child and one without a RectTransform both end up null here and are skipped
        // alike.
        RectTransform* rect = object.ActiveSelf() ? object.GetComponent<RectTransform>() : nullptr;
        if (!rect)
        {
            continue;
        }
        // A disabled LayoutElement has no effect: its child is laid out as usual.
        if (const LayoutElement* element = object.GetComponent<LayoutElement>();
            element && element->IsEnabled() && element->ignoreLayout)
        {
            continue;
        }
        // Its own size as it stands (once placed, its anchors are pinned and sizeDelta is the size).
        children.push_back({rect,
                            {(rect->anchorMax.x - rect->anchorMin.x) * size.x + rect->sizeDelta.x,
                             (rect->anchorMax.y - rect->anchorMin.y) * size.y + rect->sizeDelta.y}});
    }
    if (fitWidth || fitHeight)
    {
        // Measuring pass: nothing is placed yet, because alignment and shares depend on the size
        // the group is about to take.
        const Vector2 needed = Layout(size, false);
        RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
        if (rect)
        {
            // The rectangle is the anchors' box plus sizeDelta: grow sizeDelta by what is missing.
            if (fitWidth)
            {
                // Adding the difference works for stretched anchors too: a group 200 wide that
                // needs 260 gains 60, whatever its sizeDelta was.
                rect->sizeDelta.x += needed.x - size.x;
                size.x = needed.x;
            }
            if (fitHeight)
            {
                rect->sizeDelta.y += needed.y - size.y;
                size.y = needed.y;
            }
        }
    }
    // Uses the fitted size, so along a fitted axis the block fills the padded room.
    Layout(size, true);
    return size;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size)
{
    child.anchorMin = {0.0f, 0.0f};
    child.anchorMax = {0.0f, 0.0f};
    child.sizeDelta = size;
    // The anchored position locates the pivot, not the corner: x = 10, width 40 and pivot 0.5 give
    // 30.
    child.anchoredPosition = {x + child.pivot.x * size.x, y + child.pivot.y * size.y};
}

// With y up, the upper alignments return 1: all the spare height goes below the block.
Vector2 LayoutGroup::AlignmentFractions() const
{
    switch (childAlignment)
    {
    case TextAnchor::UpperLeft:
        return {0.0f, 1.0f};
    case TextAnchor::UpperCenter:
        return {0.5f, 1.0f};
    case TextAnchor::UpperRight:
        return {1.0f, 1.0f};
    case TextAnchor::MiddleLeft:
        return {0.0f, 0.5f};
    case TextAnchor::MiddleCenter:
        return {0.5f, 0.5f};
    case TextAnchor::MiddleRight:
        return {1.0f, 0.5f};
    case TextAnchor::LowerLeft:
        return {0.0f, 0.0f};
    case TextAnchor::LowerCenter:
        return {0.5f, 0.0f};
    case TextAnchor::LowerRight:
        return {1.0f, 0.0f};
    }
    return {0.0f, 1.0f};
}

Vector2 LayoutGroup::Align(Vector2 room, Vector2 block) const
{
    const Vector2 f = AlignmentFractions();
    // A block larger than its room gives a negative offset: room 100, block 140 and fraction 1
    // start at -40, so the top edge stays put and the excess runs out below.
    return {(room.x - block.x) * f.x, (room.y - block.y) * f.y};
}

namespace
{

// One axis of a row or column: the children's lengths along it, spacing apart, aligned as a block.
float ShareOf(float room, float spacing, std::size_t count)
{
    // Gaps come off before dividing: room 320, spacing 10 and 3 children give 100. The zero test
    // also keeps the unsigned `count - 1` from wrapping, and gaps wider than the room give 0.
    return count == 0
               ? 0.0f
               : std::max(0.0f, (room - spacing * static_cast<float>(count - 1)) / static_cast<float>(count));
}

} // namespace

Vector2 HorizontalLayoutGroup::Layout(Vector2 size, bool place)
{
    const Vector2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    // A fitted axis follows the children, so the group cannot share it out among them.
    const bool controlWidth = controlChildWidth && !fitWidth;
    const bool controlHeight = controlChildHeight && !fitHeight;
    const float share = ShareOf(room.x, spacing, children.size());
    Vector2 block;
    for (Child& child : children)
    {
        // Overwrites the gathered size, which the placing step below then reads.
        child.size = {controlWidth ? share : child.size.x, controlHeight ? room.y : child.size.y};
        block.x += child.size.x;
        block.y = std::max(block.y, child.size.y);
    }
    if (!children.empty())
    {
        block.x += spacing * static_cast<float>(children.size() - 1);
    }
    if (place)
    {
        const Vector2 start = Align(room, block);
        const float alignY = AlignmentFractions().y;
        float x = padding.left + start.x;
        auto placeOne = [&](const Child& child)
        {
            // A shorter child is aligned within the block's height: 30 in a block of 50 is raised
            // by 20 for an upper alignment, 10 for a middle one.
            Place(*child.rect, x, padding.bottom + start.y + (block.y - child.size.y) * alignY, child.size);
            x += child.size.x + spacing;
        };
        // Reversing changes the order of the children; the block keeps its aligned position.
        if (reverseArrangement)
        {
            std::for_each(children.rbegin(), children.rend(), placeOne);
        }
        else
        {
            std::for_each(children.begin(), children.end(), placeOne);
        }
    }
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

Vector2 VerticalLayoutGroup::Layout(Vector2 size, bool place)
{
    const Vector2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const bool controlWidth = controlChildWidth && !fitWidth;
    const bool controlHeight = controlChildHeight && !fitHeight;
    const float share = ShareOf(room.y, spacing, children.size());
    Vector2 block;
    for (Child& child : children)
    {
        child.size = {controlWidth ? room.x : child.size.x, controlHeight ? share : child.size.y};
        block.x = std::max(block.x, child.size.x);
        block.y += child.size.y;
    }
    if (!children.empty())
    {
        block.y += spacing * static_cast<float>(children.size() - 1);
    }
    if (place)
    {
        const Vector2 start = Align(room, block);
        const float alignX = AlignmentFractions().x;
        // From the top down.
        float top = padding.bottom + start.y + block.y;
        // Place wants the lower edge, so the height comes off before placing and the gap after:
        // from 200 with spacing 10, heights 50 and 30 land at 150 and 110.
        auto placeOne = [&](const Child& child)
        {
            top -= child.size.y;
            Place(*child.rect, padding.left + start.x + (block.x - child.size.x) * alignX, top, child.size);
            top -= spacing;
        };
        if (reverseArrangement)
        {
            std::for_each(children.rbegin(), children.rend(), placeOne);
        }
        else
        {
            std::for_each(children.begin(), children.end(), placeOne);
        }
    }
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

Vector2 GridLayoutGroup::Layout(Vector2 size, bool place)
{
    const Vector2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const int count = static_cast<int>(children.size());
    // A count of zero or less acts as 1, which keeps the divisions below valid.
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    switch (constraint)
    {
    case Constraint::Flexible:
        // The last column has no gap after it, so one gap is added to the room: (320 + 10) / (100
        // + 10) gives 3 columns. At least one column remains even when a cell is wider than the
        // room.
        columns = std::max(1, static_cast<int>(std::floor((room.x + spacing.x) / (cellSize.x + spacing.x))));
        break;
    case Constraint::FixedColumns:
        columns = fixed;
        break;
    case Constraint::FixedRows:
        // Rounds up: 7 children in 2 rows need 4 columns.
        columns = std::max(1, (count + fixed - 1) / fixed);
        break;
    }
    // Columns left empty don't count towards the block, so 2 children in a 5-column grid are
    // aligned as a block two cells wide.
    const int usedColumns = std::min(columns, count);
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    auto span = [](int cells, float cell, float gap)
    { return cells == 0 ? 0.0f : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap; };
    const Vector2 block{span(usedColumns, cellSize.x, spacing.x), span(rows, cellSize.y, spacing.y)};
    if (place)
    {
        const Vector2 start = Align(room, block);
        for (int i = 0; i < count; ++i)
        {
            const int column = i % columns;
            const int row = i / columns;
            // Rows count down from the block's top: with two rows of 100 and a gap of 10 the block
            // is 210 high, so row 0 sits at 110 and row 1 at 0. The children's own sizes are
            // replaced by cellSize.
            Place(*children[static_cast<std::size_t>(i)].rect,
                  padding.left + start.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                  padding.bottom + start.y + block.y - static_cast<float>(row + 1) * cellSize.y -
                      static_cast<float>(row) * spacing.y,
                  cellSize);
        }
    }
    return {block.x + padding.left + padding.right, block.y + padding.top + padding.bottom};
}

} // namespace engine
