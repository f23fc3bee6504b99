/*
 * Decodes an image file into four-byte pixels and measures regions of it. Both measures first turn
 * the region's shares into a pixel rectangle, then read its pixels through At, which drops alpha.
 * Near builds a predicate that ShareOf can take.
 */
#include "Image.h"

#include <algorithm>
#include <cstdlib>
#include <stb_image.h>
#include <unordered_set>

namespace smoke
{

namespace
{
struct Span
{
    // x1 and y1 are exclusive, so a span with x1 <= x0 holds no pixels.
    int x0, y0, x1, y1;
};

Span SpanOf(const Image& image, Region region)
{
    // Truncates, so 0.92 of 960 rows gives 883; the clamp keeps shares outside 0..1 within the
    // buffer, as At checks no bounds.
    auto clampTo = [](double share, int size) { return std::clamp(static_cast<int>(share * size), 0, size); };
    return {clampTo(region.left, image.width), clampTo(region.top, image.height),
            clampTo(region.right, image.width), clampTo(region.bottom, image.height)};
}
} // namespace

Rgb Image::At(int x, int y) const
{
    const std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

bool Load(const std::string& path, Image& image, std::string& problem)
{
    int channels = 0;
    // The last argument forces four channels whatever the file holds, which the stride in At
    // relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels)
    {
        problem = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return false;
    }
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return true;
}

std::size_t DistinctColours(const Image& image, Region region, int dropBits)
{
    Span span = SpanOf(image, region);
    std::unordered_set<std::uint32_t> colours;
    for (int y = span.y0; y < span.y1; ++y)
    {
        for (int x = span.x0; x < span.x1; ++x)
        {
            Rgb c = image.At(x, y);
            // With dropBits 3, values 0 to 7 all become 0, yet 7 and 8 still differ.
            colours.insert((static_cast<std::uint32_t>(c.r >> dropBits) << 16) |
                           (static_cast<std::uint32_t>(c.g >> dropBits) << 8) |
                           static_cast<std::uint32_t>(c.b >> dropBits));
        }
    }
    return colours.size();
}

double ShareOf(const Image& image, Region region, const std::function<bool(Rgb)>& test)
{
    Span span = SpanOf(image, region);
    std::size_t total = 0;
    std::size_t hits = 0;
    for (int y = span.y0; y < span.y1; ++y)
    {
        for (int x = span.x0; x < span.x1; ++x)
        {
            ++total;
            hits += test(image.At(x, y)) ? 1 : 0;
        }
    }
    // An empty region gives 0.0 rather than dividing by zero.
    return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

std::function<bool(Rgb)> Near(Rgb colour, int tolerance)
{
    return [colour, tolerance](Rgb c)
    {
        // Bytes promote to int, so differences can go negative: tolerance 16 around 33 accepts 17
        // to 49.
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
    };
}

} // namespace smoke
