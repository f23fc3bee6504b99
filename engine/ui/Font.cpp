/*
 * Bakes a TrueType font into a one-channel atlas and answers glyph, metric and kerning lookups
 * from the result. Load reads the file and hands its bytes to LoadFromMemory, which fills the
 * atlas, glyph table and metrics together. Find and Kerning both pass a codepoint through Drawn
 * first, so the quad and the spacing agree on which glyph is shown. Default tries the packaged
 * paths in order and keeps the first font that loads for the whole process.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stb_truetype.h>

namespace engine
{

struct Font::Face
{
    std::vector<unsigned char> fileData; // stb_truetype reads from it for the font's lifetime
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Constructor and destructor are defined here, where Face is complete: the header only declares
// it, and a unique_ptr cannot destroy an incomplete type.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string& problem)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        problem = "cannot read " + path;
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!LoadFromMemory(std::move(data), problem))
    {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

// Works on a local Face and local buffers and writes the members only after the last check has
// passed. A failed call therefore leaves an already loaded font, its atlas and its version as they
// were.
bool Font::LoadFromMemory(std::vector<unsigned char> fileData, std::string& problem)
{
    auto newFace = std::make_unique<Face>();
    newFace->fileData = std::move(fileData);
    // The font info keeps pointing into these bytes, so the vector must not change from here on.
    // Moving newFace into the member later hands over only the pointer; the bytes stay where they
    // are.
    const unsigned char* bytes = newFace->fileData.data();
    // The rasteriser trusts the tables it is given: check the header before handing it over.
    const int offset = newFace->fileData.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&newFace->info, bytes, offset))
    {
        problem = "not a TrueType font";
        return false;
    }
    newFace->scale = stbtt_ScaleForPixelHeight(&newFace->info, BakedPixelHeight);

    constexpr int count = static_cast<int>(LastCodepoint - FirstCodepoint + 1);
    std::vector<stbtt_bakedchar> baked(count);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(AtlasWidth) * AtlasHeight);
    int rows = stbtt_BakeFontBitmap(bytes, offset, BakedPixelHeight, pixels.data(), AtlasWidth, AtlasHeight,
                                    static_cast<int>(FirstCodepoint), count, baked.data());
    if (rows <= 0)
    {
        problem = "the glyphs do not fit the atlas";
        return false;
    }

    int fontAscent = 0;
    int fontDescent = 0;
    int fontLineGap = 0;
    stbtt_GetFontVMetrics(&newFace->info, &fontAscent, &fontDescent, &fontLineGap);
    ascent = static_cast<float>(fontAscent) * newFace->scale;
    descent = static_cast<float>(fontDescent) * newFace->scale;
    lineGap = static_cast<float>(fontLineGap) * newFace->scale;

    glyphs.assign(count, Glyph{});
    for (int i = 0; i < count; ++i)
    {
        const stbtt_bakedchar& c = baked[static_cast<std::size_t>(i)];
        Glyph& glyph = glyphs[static_cast<std::size_t>(i)];
        glyph.left = c.xoff;
        glyph.top = c.yoff;
        glyph.right = c.xoff + static_cast<float>(c.x1 - c.x0);
        glyph.bottom = c.yoff + static_cast<float>(c.y1 - c.y0);
        glyph.u0 = static_cast<float>(c.x0) / AtlasWidth;
        glyph.v0 = static_cast<float>(c.y0) / AtlasHeight;
        glyph.u1 = static_cast<float>(c.x1) / AtlasWidth;
        glyph.v1 = static_cast<float>(c.y1) / AtlasHeight;
        glyph.advance = c.xadvance;
    }
    atlas = std::move(pixels);
    face = std::move(newFace);
    ++version;
    return true;
}

char32_t Font::Drawn(char32_t codepoint)
{
    return codepoint < FirstCodepoint || codepoint > LastCodepoint ? U'?' : codepoint;
}

const Font::Glyph& Font::Find(char32_t codepoint) const
{
    static const Glyph none;
    if (glyphs.empty())
    {
        return none;
    }
    // Drawn keeps the index inside the table: 'A' (65) gives 33, while codepoint 8364 becomes '?'
    // (63) and gives 31.
    return glyphs[static_cast<std::size_t>(Drawn(codepoint) - FirstCodepoint)];
}

float Font::Kerning(char32_t first, char32_t second) const
{
    if (!face)
    {
        return 0.0f;
    }
    // Kerned as drawn: a character outside the atlas shows as '?' and must be spaced as one.
    int advance = stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(Drawn(first)),
                                                static_cast<int>(Drawn(second)));
    return static_cast<float>(advance) * face->scale;
}

const std::vector<std::string>& Font::DefaultFontPaths()
{
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    return paths;
}

const Font* Font::Default()
{
    static std::once_flag loaded;
    static std::unique_ptr<Font> font;
    // Runs the search once even when several threads ask together; the others wait for it. A
    // search that finds nothing also counts as done: font stays null, later calls return null
    // without trying the paths again, and callers must check for it.
    std::call_once(loaded,
                   []
                   {
                       for (const std::string& path : DefaultFontPaths())
                       {
                           std::error_code error;
                           // With an error_code a missing path yields false instead of throwing,
                           // so it is passed over without a log line of its own.
                           if (!std::filesystem::is_regular_file(path, error))
                           {
                               continue;
                           }
                           auto candidate = std::make_unique<Font>();
                           std::string problem;
                           if (candidate->Load(path, problem))
                           {
                               font = std::move(candidate);
                               return;
                           }
                           Log::Error("ui", "the font {} cannot be used: {}", path, problem);
                       }
                       Log::Error("ui",
                                  "no usable font at {}: text is not drawn (install the Debian package "
                                  "fonts-dejavu-core)",
                                  DefaultFontPaths().front());
                   });
    return font.get();
}

} // namespace engine
