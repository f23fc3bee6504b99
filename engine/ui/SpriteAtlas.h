#pragma once
// SpriteAtlas: the interface's one picture atlas. Every sprite has a name, a native size (pixels at
// a canvas scale of 1) and a place in the atlas image. Icons come from small vector recipes drawn by
// our own rasteriser at start; portraits are drawn into it when a window exists. Headless runs know
// every sprite's native size (so layouts match the window's) but rasterise nothing.
//
// Per world, like the other interface state. On its first use in a world the atlas reads every
// recipe under IconRecipe::Folder (a sprite per file, named after it: "UI/Icons/Heart" is "Heart"),
// then asks the process's sprite makers (AddMaker) for theirs, and places them all at once with a
// shelf packer, each frame padded against its neighbours' bleeding under filtering. A recipe that
// cannot be read is logged with its path and field and its sprite is left out.
//
// The pixels are drawn only while a window presents (Application::IsPresenting): Pixels() and
// Version() draw what is still undrawn first, so the window's upload always sees them, and a frame in
// a steady state does no more than check a flag. Tools and tests draw with Rasterize().

#include "engine/core/Math.h"
#include "engine/ui/IconRecipe.h"

#include <cstdint>
#include <span>
#include <string>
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
    // The same place in atlas pixels: left and top column and row, width and height.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class SpriteAtlas
{
public:
    // Pixels of free border around every frame.
    static constexpr int Padding = 2;
    static constexpr int InitialSize = 1024;
    static constexpr int MaxAtlasSize = 4096;

    // The frame of `name`; none when the atlas has no such sprite. The frame stays valid for the
    // world's life; its atlas coordinates change only when the atlas grows (Version() is raised then).
    static const SpriteFrame* Find(std::string_view name);

    // The RGBA image (AtlasSize() pixels square, top row first); empty until something was rasterised.
    static const std::vector<std::uint8_t>& Pixels();
    static int AtlasSize();
    // Raised whenever the pixels change, so the window uploads them again.
    static std::uint32_t Version();

    // Adds a sprite drawn from a recipe made in code; false (logged) when the name is taken or the
    // atlas is full. Placed at once; drawn like the others.
    static bool Add(std::string_view name, const IconRecipe& recipe);
    // Another name for an existing sprite (a roster's authored icon path); false when `name` has no
    // sprite or `alias` is taken.
    static bool AddAlias(std::string_view alias, std::string_view name);

    // Replaces the picture of `name`'s frame (any name of it) with an RGBA image, `width` x `height`
    // pixels, top row first, scaled to the frame's pixel size (averaged where it shrinks, colours
    // weighted by their alpha so clear surroundings leave no dark rim). The frame and native size stay;
    // the picture is kept through later growths of the atlas. Drawn at once when the atlas has pixels
    // (raising Version()), else with the rest. False (logged) for an unknown name or an image whose
    // size does not match `rgba`.
    static bool Overwrite(std::string_view name, std::span<const std::uint8_t> rgba, int width, int height);

    // A function that adds sprites to a world's atlas (with Add and AddAlias) when the atlas is first
    // used there; registered once at start-up, process-wide, and called in registration order.
    using Maker = void (*)();
    static void AddMaker(Maker maker);

    // Draws every sprite not drawn yet, whether or not a window presents.
    static void Rasterize();

    // Every sprite's name (aliases too), sorted.
    static std::vector<std::string> Names();
};

} // namespace engine
