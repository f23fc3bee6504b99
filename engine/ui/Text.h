#pragma once
// Text: a label of the interface, drawn with the game's font (Font, TextRenderer) inside its
// rectangle. Sizes are canvas units, so a label scales with the canvas like everything else.
//
// Fit to box: with `bestFit` the size shrinks (never below minSize) until the text fits the rectangle;
// without it the text is drawn at fontSize and may overflow. Headless runs measure with the same
// metrics when the font is there and lay out nothing when it is not.

#include "engine/ui/Graphic.h"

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
};

} // namespace engine
