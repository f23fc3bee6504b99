/*
 * Works out where a text block sits in its box and at what size it is drawn. Place takes the box
 * and scale from the object's rectangle and canvas, and PlaceIn does the measuring. The
 * measurement is kept in `measured` and reused while the text, box size, scale and font sizes stay
 * the same.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRenderer.h"

#include <algorithm>

namespace engine
{

namespace
{

// Horizontal and vertical placement of the block: 0, 0.5 or 1 of the room left of and below it.
Vector2 AnchorFractions(TextAnchor anchor)
{
    // Relies on the anchors being numbered row by row from the top, three to a row: index 5 gives
    // column 1 and row 0.5.
    const int index = static_cast<int>(anchor);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {column, row};
}

} // namespace

Text::Placement Text::Place() const
{
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect)
    {
        return {};
    }
    const Canvas* canvas = rect->GetCanvas();
    return PlaceIn(rect->ScreenRect(), canvas ? canvas->ScaleFactor() : 1.0f);
}

Text::Placement Text::PlaceIn(const Rect& box, float scale) const
{
    Placement placement;
    const Vector2 f = AnchorFractions(alignment);
    const Font* font = Font::Default();
    if (!font || fontSize <= 0.0f || scale <= 0.0f)
    {
        // Nothing can be measured, so the result is an empty rectangle at the anchor point.
        placement.rect = {box.x + box.width * f.x, box.y + box.height * f.y, 0.0f, 0.0f};
        return placement;
    }
    Measured& m = measured;
    // Box position and alignment are not compared, because they are applied afresh below.
    if (m.text != text || m.boxWidth != box.width || m.boxHeight != box.height || m.scale != scale ||
        m.fontSize != fontSize || m.minSize != minSize || m.bestFit != bestFit)
    {
        m.text = text;
        m.boxWidth = box.width;
        m.boxHeight = box.height;
        m.scale = scale;
        m.fontSize = fontSize;
        m.minSize = minSize;
        m.bestFit = bestFit;
        TextStyle style;
        style.size = fontSize * scale;
        Vector2 block = TextRenderer::Measure(*font, text, style);
        if (bestFit && (block.x > box.width || block.y > box.height) && block.x > 0.0f && block.y > 0.0f)
        {
            // Every length of the block is proportional to the size, so the size that fits follows
            // at once; a hair less keeps rounding from spilling over the edge.
            const float fit = std::min(box.width / block.x, box.height / block.y) * 0.9999f;
            // A 400 wide block at size 32 in a 200 wide box shrinks to just under 16. The minimum
            // stops it earlier, and is capped by fontSize so that it cannot enlarge the text.
            style.size = std::max(std::min(minSize, fontSize) * scale, style.size * std::max(fit, 0.0f));
            block = TextRenderer::Measure(*font, text, style);
        }
        m.pixelSize = style.size;
        m.block = block;
    }
    placement.measured = true;
    placement.pixelSize = m.pixelSize;
    placement.size = m.pixelSize / scale;
    // The room is negative when the block overflows, so centred text spills equally on both sides.
    placement.rect = {box.x + (box.width - m.block.x) * f.x, box.y + (box.height - m.block.y) * f.y,
                      m.block.x, m.block.y};
    placement.fits = m.block.x <= box.width && m.block.y <= box.height;
    return placement;
}

} // namespace engine
