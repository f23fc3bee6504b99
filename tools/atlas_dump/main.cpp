// atlas_dump: draws the interface atlas of the resource tree (icon recipes and unit portraits) without
// a window and writes it as a PNG, to look at what the recipes make. Prints each sprite's name, native
// size and atlas rectangle.
//
//   atlas_dump [--assets DIR] [--out atlas.png] [--background "#rrggbb"] [--sprite NAME]
//
// The background (default a mid grey) shows the pictures' edges as the interface would over a screen;
// --background none keeps the transparency. --sprite writes that sprite alone.

#include "Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/ui/IconRecipe.h"
#include "engine/ui/SpriteAtlas.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: atlas_dump [--assets DIR] [--out FILE.png] [--background #rrggbb|none] "
                         "[--sprite NAME]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string assets = "assets/Resources";
    std::string out = "atlas.png";
    std::string background = "#7f7f7f";
    std::string sprite;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if (i + 1 >= argc)
        {
            return Usage();
        }
        if (arg == "--assets")
        {
            assets = argv[++i];
        }
        else if (arg == "--out")
        {
            out = argv[++i];
        }
        else if (arg == "--background")
        {
            background = argv[++i];
        }
        else if (arg == "--sprite")
        {
            sprite = argv[++i];
        }
        else
        {
            return Usage();
        }
    }
    std::optional<engine::Color> under;
    if (background != "none")
    {
        under = engine::IconRecipe::ParseColor(background);
        if (!under)
        {
            return Usage();
        }
    }

    engine::Assets::SetRoot(assets);
    game::Game::RegisterContent();
    engine::SpriteAtlas::Rasterize();
    const int side = engine::SpriteAtlas::AtlasSize();
    const std::vector<std::uint8_t>& pixels = engine::SpriteAtlas::Pixels();

    int left = 0;
    int top = 0;
    int width = side;
    int height = side;
    for (const std::string& name : engine::SpriteAtlas::Names())
    {
        const engine::SpriteFrame* frame = engine::SpriteAtlas::Find(name);
        std::printf("%-40s %3.0fx%-3.0f at %4d,%4d\n", name.c_str(), frame->nativeSize.x, frame->nativeSize.y,
                    frame->left, frame->top);
        if (name == sprite)
        {
            left = frame->left;
            top = frame->top;
            width = frame->width;
            height = frame->height;
        }
    }
    if (!sprite.empty() && width == side)
    {
        std::fprintf(stderr, "atlas_dump: no sprite \"%s\"\n", sprite.c_str());
        return 1;
    }

    std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* from = &pixels[(static_cast<std::size_t>(top + y) * side + left + x) * 4];
            std::uint8_t* to = &image[(static_cast<std::size_t>(y) * width + x) * 4];
            if (!under)
            {
                std::memcpy(to, from, 4);
                continue;
            }
            const float alpha = static_cast<float>(from[3]) / 255.0f;
            const float base[3] = {under->r, under->g, under->b};
            for (int c = 0; c < 3; ++c)
            {
                float value = static_cast<float>(from[c]) / 255.0f * alpha + base[c] * (1.0f - alpha);
                to[c] = static_cast<std::uint8_t>(value * 255.0f + 0.5f);
            }
            to[3] = 255;
        }
    }
    engine::World::Reset();
    if (!stbi_write_png(out.c_str(), width, height, 4, image.data(), width * 4))
    {
        std::fprintf(stderr, "atlas_dump: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
