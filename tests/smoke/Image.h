#pragma once
// A screenshot as the smoke tests read it: RGBA pixels, top row first, and the few measures that
// tell a picture from a blank or broken frame. Regions are in shares of the image (0..1, top-left
// origin) so checks hold at any window size.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace smoke
{

struct Rgb
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Region
{
    double left = 0.0;
    double top = 0.0;
    double right = 1.0;
    double bottom = 1.0;
};

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb At(int x, int y) const;
};

// Reads a PNG (or any format stb_image knows); false with a reason.
bool Load(const std::string& path, Image& image, std::string& problem);

// Distinct colours in a region; `dropBits` ignores that many low bits per channel first, so that
// dithering and antialiasing do not count as colours of their own.
std::size_t DistinctColours(const Image& image, Region region = {}, int dropBits = 0);

// The share of a region's pixels for which `test` holds.
double ShareOf(const Image& image, Region region, const std::function<bool(Rgb)>& test);

// A test for pixels within `tolerance` of a colour on every channel.
std::function<bool(Rgb)> Near(Rgb colour, int tolerance);

} // namespace smoke
