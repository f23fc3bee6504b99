#pragma once
// Text: a label of the interface, drawn with the game's font (Font, TextRenderer) inside its
// rectangle. Sizes are canvas units, so a label scales with the canvas like everything else.
//
// Fit to box: with `bestFit` the size shrinks (never below minSize) until the text fits the rectangle;
// without it the text is drawn at fontSize and may overflow. Headless runs measure with the same
// metrics when the font is there and lay out nothing when it is not.
//
// Lines break at '\n' only. The block of lines is placed by `alignment`; each line is aligned
// left, centred or right by the same anchor.

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine
{

// Where the text block sits inside the rectangle.
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic
{
public:
    Text() { raycastTarget = false; }

    std::string text;
    // Authored, canvas units: the font's pixel height at a scale factor of 1.
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Authored: a dark rim around the glyphs so the label reads over the battle; none when 0.
    Color outlineColor = {0.0f, 0.0f, 0.0f, 0.8f};
    float outlineWidth = 0.0f;
    // Authored: shrink to fit the rectangle, down to minSize.
    bool bestFit = false;
    float minSize = 12.0f;

    // The laid-out text for a box (screen pixels) at a canvas scale (pixels per unit).
    struct Placement
    {
        // The block of lines: the widest line's advance by the lines' height (ascent to descent plus
        // gaps), screen pixels, origin bottom-left. Empty, at the box's anchor point, without a font.
        Rect rect;
        // The font's pixel height used, and the same in canvas units (fontSize unless best fit shrank
        // it).
        float pixelSize = 0.0f;
        float size = 0.0f;
        // False when no font could be loaded: nothing is measured or drawn.
        bool measured = false;
        // The block lies inside the box.
        bool fits = false;
    };
    // Where the text lands in its rectangle now (RectTransform::ScreenRect at its canvas's scale).
    Placement Place() const;
    // The same for a given box and scale; the measurement is kept while text, sizes and box stay the
    // same, so calling it every frame costs little.
    Placement PlaceIn(const Rect& screenBox, float scale) const;
    // Shorthands for Place(): the laid-out block in screen pixels and the size used in canvas units.
    Rect TextRect() const { return Place().rect; }
    float UsedFontSize() const { return Place().size; }

private:
    // The last measurement: the key it was made for and its block size at that pixel size.
    struct Measured
    {
        std::string text;
        float boxWidth = -1.0f;
        float boxHeight = -1.0f;
        float scale = 0.0f;
        float fontSize = 0.0f;
        float minSize = 0.0f;
        bool bestFit = false;
        float pixelSize = 0.0f;
        Vector2 block;
    };
    mutable Measured measured;
};

} // namespace engine
