/*
 * Turns UTF-8 strings into positioned glyph quads and collects the quads to draw in a queue kept
 * per world. Measure and Layout share the same helpers: ForLines splits the text, NextCodepoint
 * decodes it, and LineWidth and LineHeight give the sizes, so a measured block matches the one
 * laid out. Both scale the font's metrics by style.size over Font::BakedPixelHeight. Draw runs
 * Layout straight into the queue, and the first use of that queue adds the hook that empties it.
 */
#include "engine/ui/TextRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Font.h"

#include <algorithm>

namespace engine
{

namespace
{

struct TextQueue
{
    std::vector<TextQuad> quads;
    // Stored with the quads in the world's state, so the hook is added once for each world's
    // queue.
    bool hooked = false;
};

TextQueue& Queue()
{
    TextQueue& queue = WorldState<TextQueue>::Get();
    if (!queue.hooked)
    {
        // Emptied as each frame begins, so a window that redraws without advancing still shows it.
        World::AddFrameHook(FrameStage::TextQueue, [] { WorldState<TextQueue>::Get().quads.clear(); });
        queue.hooked = true;
    }
    return queue;
}

// Decodes one UTF-8 codepoint at `index` and moves past it; malformed bytes read as '?'.
char32_t NextCodepoint(std::string_view text, std::size_t& index)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(index);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 0x6, so two bytes. A stray
    // continuation byte matches no case and gets 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xe  ? 3
                 : (lead >> 3) == 0x1e ? 4
                                       : 0;
    // A sequence cut short by the end of the text counts as malformed, which keeps the reads below
    // inside the view.
    if (length == 0 || index + static_cast<std::size_t>(length) > text.size())
    {
        ++index;
        return U'?';
    }
    // The mask drops the length bits: 0xC3 & 0x1f is 3, and a following 0xA9 makes (3 << 6) | 0x29
    // = 0xE9.
    char32_t codepoint = length == 1 ? lead : lead & (0x7f >> length);
    for (int i = 1; i < length; ++i)
    {
        unsigned char next = byte(index + static_cast<std::size_t>(i));
        if ((next & 0xc0) != 0x80)
        {
            // Only the lead byte is passed, so the byte that broke the sequence is decoded again
            // on its own.
            ++index;
            return U'?';
        }
        codepoint = (codepoint << 6) | (next & 0x3f);
    }
    index += static_cast<std::size_t>(length);
    return codepoint;
}

// Adds advances and kerning just as Layout moves x; if the two differ, centred and right-aligned
// lines shift.
float LineWidth(const Font& font, std::string_view line, float scale)
{
    float width = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < line.size();)
    {
        char32_t codepoint = NextCodepoint(line, i);
        if (previous)
        {
            width += font.Kerning(previous, codepoint) * scale;
        }
        width += font.Find(codepoint).advance * scale;
        previous = codepoint;
    }
    return width;
}

// Descent() is taken as negative: ascent 40, descent -10 and gap 2 at scale 0.5 and spacing 1 give
// 26 pixels.
float LineHeight(const Font& font, const TextStyle& style, float scale)
{
    return (font.Ascent() - font.Descent() + font.LineGap()) * scale * style.lineSpacing;
}

// Calls perLine at least once: empty text is one empty line, and a trailing '\n' adds an empty
// last line.
template <class PerLine> void ForLines(std::string_view text, PerLine perLine)
{
    std::size_t start = 0;
    int index = 0;
    while (true)
    {
        std::size_t end = text.find('\n', start);
        perLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
                index++);
        if (end == std::string_view::npos)
        {
            return;
        }
        start = end + 1;
    }
}

} // namespace

Vector2 TextRenderer::Measure(const Font& font, std::string_view text, const TextStyle& style)
{
    float scale = style.size / Font::BakedPixelHeight;
    float width = 0.0f;
    int lines = 0;
    ForLines(text,
             [&](std::string_view line, int)
             {
                 width = std::max(width, LineWidth(font, line, scale));
                 ++lines;
             });
    return {width, static_cast<float>(lines) * LineHeight(font, style, scale)};
}

void TextRenderer::Layout(const Font& font, std::string_view text, Vector2 anchor, const TextStyle& style,
                          std::vector<TextQuad>& out)
{
    float scale = style.size / Font::BakedPixelHeight;
    float lineHeight = LineHeight(font, style, scale);
    ForLines(text,
             [&](std::string_view line, int index)
             {
                 // Left-aligned lines start at the anchor: no need to measure them first.
                 float x = anchor.x;
                 if (style.align != TextAlign::Left)
                 {
                     float width = LineWidth(font, line, scale);
                     x -= style.align == TextAlign::Center ? width * 0.5f : width;
                 }
                 // The anchor is the top of the first line: with anchor.y 100, a scaled ascent of
                 // 20 and a line height of 26, the baselines are 80 and 54.
                 float baseline = anchor.y - font.Ascent() * scale - static_cast<float>(index) * lineHeight;
                 char32_t previous = 0;
                 for (std::size_t i = 0; i < line.size();)
                 {
                     char32_t codepoint = NextCodepoint(line, i);
                     if (previous)
                     {
                         x += font.Kerning(previous, codepoint) * scale;
                     }
                     const Font::Glyph& glyph = font.Find(codepoint);
                     // A glyph without area gets no quad, but its advance below still moves x.
                     if (glyph.right > glyph.left && glyph.bottom > glyph.top)
                     {
                         // The rasteriser's offsets run down from the baseline; the screen's y runs up.
                         out.push_back({{x + glyph.left * scale, baseline - glyph.bottom * scale},
                                        {x + glyph.right * scale, baseline - glyph.top * scale},
                                        {glyph.u0, glyph.v1},
                                        {glyph.u1, glyph.v0},
                                        style.color});
                     }
                     x += glyph.advance * scale;
                     previous = codepoint;
                 }
             });
}

void TextRenderer::Draw(std::string_view text, Vector2 anchor, const TextStyle& style)
{
    // Tested before Font::Default(), so a run that presents nothing does not ask for the font.
    if (!Application::IsPresenting() || style.size <= 0.0f)
    {
        return;
    }
    if (const Font* font = Font::Default())
    {
        Layout(*font, text, anchor, style, Queue().quads);
    }
}

const std::vector<TextQuad>& TextRenderer::Queued()
{
    return WorldState<TextQueue>::Get().quads;
}

} // namespace engine
