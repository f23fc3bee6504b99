#pragma once
// TextRenderer: strings laid out as glyph quads in screen pixels, and a per-world queue of the text
// to draw this frame.
//
// Coordinates are the screen's: pixels, origin at the bottom-left corner, y up. A text's anchor is
// the top of its first line; horizontally it is the left edge, the centre or the right edge of every
// line, by alignment. Lines break at '\n'. Text is UTF-8.
//
// Drawing is immediate: whoever wants text on screen calls Draw every frame while the window
// presents (headless runs queue nothing and never load the font). The window draws the queue
// above the scene; it empties as the next frame begins.

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine
{

class Font;

enum class TextAlign
{
    Left,
    Center,
    Right,
};

struct TextStyle
{
    // Pixel height of the font (ascent to descent). [Limit: > 0]
    float size = 32.0f;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    // Lines apart, as a multiple of the font's own line height.
    float lineSpacing = 1.0f;
};

// One glyph on screen: corners in screen pixels (min is bottom-left), atlas coordinates 0..1.
struct TextQuad
{
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
    Color color;
};

class TextRenderer
{
public:
    // Width of the widest line and height of all lines, in pixels.
    static Vector2 Measure(const Font& font, std::string_view text, const TextStyle& style);
    // Appends the quads of `text` to `out` (spaces make none).
    static void Layout(const Font& font, std::string_view text, Vector2 anchor, const TextStyle& style,
                       std::vector<TextQuad>& out);

    // Queues `text` for this frame with the default font; does nothing while no window presents or
    // when there is no font.
    static void Draw(std::string_view text, Vector2 anchor, const TextStyle& style);
    static const std::vector<TextQuad>& Queued();
};

} // namespace engine
