#pragma once
// Font: a TrueType font baked once into a one-channel glyph atlas (stb_truetype), with the metrics
// text layout needs. Glyphs cover printable ASCII and Latin-1 (codepoints 32 to 255); others are
// drawn as '?'.
//
// The game's default font is DejaVu Sans from the Debian package fonts-dejavu-core, found at run
// time at its packaged path; when it is missing the log says so once and text is simply not drawn.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Font
{
public:
    static constexpr int AtlasWidth = 1024;
    static constexpr int AtlasHeight = 1024;
    // Pixel height the glyphs are baked at; text of other sizes scales these quads.
    static constexpr float BakedPixelHeight = 64.0f;
    static constexpr char32_t FirstCodepoint = 32;
    static constexpr char32_t LastCodepoint = 255;

    // One glyph at the baked size. Offsets are pixels from the pen on the baseline, y down (as the
    // font rasteriser gives them); atlas coordinates are 0..1.
    struct Glyph
    {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        float advance = 0.0f;
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads and bakes a .ttf file; false with a reason when it cannot be read or is not a font.
    bool Load(const std::string& path, std::string& problem);
    bool LoadFromMemory(std::vector<unsigned char> fileData, std::string& problem);

    // The glyph of `codepoint`, or of '?' when the font has none baked for it.
    const Glyph& Find(char32_t codepoint) const;
    // Extra advance between two glyphs at the baked size (negative pulls them together).
    float Kerning(char32_t first, char32_t second) const;
    // Above and below the baseline (descent is negative) and the gap between lines, at the baked size.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineGap() const { return lineGap; }

    const std::vector<std::uint8_t>& Atlas() const { return atlas; }
    // Raised when the atlas changes, so the window uploads it again.
    std::uint32_t Version() const { return version; }

    // Packaged places of the default font, in the order they are tried.
    static const std::vector<std::string>& DefaultFontPaths();
    // The default font, loaded on first use (process-wide, shared by every world); none when no
    // default font file exists, which is logged once.
    static const Font* Default();

private:
    // The codepoint whose glyph stands for `codepoint`: itself when baked, '?' otherwise.
    static char32_t Drawn(char32_t codepoint);

    struct Face;
    std::unique_ptr<Face> face;
    std::vector<Glyph> glyphs; // FirstCodepoint .. LastCodepoint
    std::vector<std::uint8_t> atlas;
    float ascent = 0.0f;
    float descent = 0.0f;
    float lineGap = 0.0f;
    std::uint32_t version = 0;
};

} // namespace engine
