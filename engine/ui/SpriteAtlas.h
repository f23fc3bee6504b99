#pragma once
// SpriteAtlas: the interface's one picture atlas. Every sprite has a name, a native size (pixels at
// a canvas scale of 1) and a place in the atlas image. Icons come from small vector recipes drawn by
// our own rasteriser at start; portraits are drawn into it when a window exists. Headless runs know
// every sprite's native size (so layouts match the window's) but rasterise nothing.
//
// Per world, like the other interface state.

#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

struct SpriteFrame
{
    // Pixels at a canvas scale of 1.
    Vector2 nativeSize{64.0f, 64.0f};
    // Atlas coordinates, 0..1, (0, 0) at the image's first (top) row.
    Vector2 uvMin;
    Vector2 uvMax;
};

class SpriteAtlas
{
public:
    // The frame of `name`; none when the atlas has no such sprite.
    static const SpriteFrame* Find(std::string_view name);

    // The RGBA image (AtlasSize() pixels square, top row first); empty until something was rasterised.
    static const std::vector<std::uint8_t>& Pixels();
    static int AtlasSize();
    // Raised whenever the pixels change, so the window uploads them again.
    static std::uint32_t Version();
};

} // namespace engine
