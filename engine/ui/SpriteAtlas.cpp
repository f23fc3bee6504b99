/*
 * Collects named sprites, packs their frames into one square image and draws them there when
 * pixels are wanted. Calls reach the world's state through Atlas(), whose first use loads the
 * recipes, runs the makers and packs the lot. Placing and drawing are separate steps: Place gives
 * a sprite its frame and marks it undrawn, and DrawUndrawn later fills the pixels and raises the
 * version. Sprites added after the first packing go on the open shelf, and a full atlas below its
 * largest size is packed again, which moves frames and has everything redrawn.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace engine
{

namespace
{

// One picture with its place. Names and aliases point at it, and Find hands out the address of its
// frame, so it must not be moved in memory while it is in the atlas.
struct Sprite
{
    std::string name;
    IconRecipe recipe;
    SpriteFrame frame;
    // A picture given in place of the recipe's (Overwrite), frame-sized RGBA.
    std::vector<std::uint8_t> picture;
    // Whether the current layout has a place for it, and whether the pixels at that place are up
    // to date. Place sets the first and clears the second, since a new place has nothing drawn in
    // it.
    bool placed = false;
    bool drawn = false;
};

// Everything the atlas keeps for one world. The sprites are owned by the list, and the name map
// only points into it, so both must be cleaned together when a sprite goes.
struct AtlasState
{
    bool loaded = false;
    // The first packing is done; later sprites are placed as they come.
    bool packed = false;
    // Stable addresses: frames are handed out for the world's life.
    std::vector<std::unique_ptr<Sprite>> sprites;
    // Names and aliases to their sprite.
    std::map<std::string, Sprite*, std::less<>> names;
    int size = SpriteAtlas::InitialSize;
    // The open shelf of the packer: where its next frame goes and how tall it is so far.
    int shelfTop = 0;
    int shelfHeight = 0;
    int shelfCursor = 0;
    std::vector<std::uint8_t> pixels;
    std::uint32_t version = 0;
    // Set when some sprite may need drawing, so that a frame without changes need not walk the
    // list.
    bool undrawn = false;
};

// Shared by all worlds, unlike the atlas state, hence the lock.
struct Makers
{
    std::mutex mutex;
    std::vector<SpriteAtlas::Maker> list;
};

Makers& TheMakers()
{
    // Created on first use, so a maker can be registered from another file's static initialiser,
    // whatever order those run in.
    static Makers makers;
    return makers;
}

// Places one frame on the open shelf or a new one below it; false when the atlas has no room left.
bool Place(AtlasState& atlas, Sprite& sprite)
{
    // The border is counted on both sides, so a 32 by 32 sprite takes 36 by 36. In an atlas of
    // 1024, 28 of those share a shelf; the first frame starts at (2, 2) and the second at (38, 2).
    const int width = sprite.recipe.Width() + 2 * SpriteAtlas::Padding;
    const int height = sprite.recipe.Height() + 2 * SpriteAtlas::Padding;
    if (width > atlas.size)
    {
        return false;
    }
    // Closing a shelf is final: later sprites do not go back to fill the space left on it.
    if (atlas.shelfCursor + width > atlas.size)
    {
        atlas.shelfTop += atlas.shelfHeight;
        atlas.shelfCursor = 0;
        atlas.shelfHeight = 0;
    }
    if (atlas.shelfTop + height > atlas.size)
    {
        return false;
    }
    SpriteFrame& frame = sprite.frame;
    frame.nativeSize = sprite.recipe.NativeSize();
    frame.left = atlas.shelfCursor + SpriteAtlas::Padding;
    frame.top = atlas.shelfTop + SpriteAtlas::Padding;
    frame.width = sprite.recipe.Width();
    frame.height = sprite.recipe.Height();
    const float side = static_cast<float>(atlas.size);
    frame.uvMin = {static_cast<float>(frame.left) / side, static_cast<float>(frame.top) / side};
    frame.uvMax = {static_cast<float>(frame.left + frame.width) / side,
                   static_cast<float>(frame.top + frame.height) / side};
    atlas.shelfCursor += width;
    // The open shelf can still grow taller, because nothing lies below it yet.
    atlas.shelfHeight = std::max(atlas.shelfHeight, height);
    sprite.placed = true;
    sprite.drawn = false;
    atlas.undrawn = true;
    return true;
}

// Lays out all sprites from an empty atlas of the given size and returns false if any found no
// room. It sets placed but does not clear it, so a caller trying another size has to reset it
// first.
bool PackAll(AtlasState& atlas, int size)
{
    atlas.size = size;
    atlas.shelfTop = 0;
    atlas.shelfHeight = 0;
    atlas.shelfCursor = 0;
    // Tallest first keeps the shelves full; names break ties so the layout never depends on file order.
    std::vector<Sprite*> order;
    for (const std::unique_ptr<Sprite>& sprite : atlas.sprites)
    {
        order.push_back(sprite.get());
    }
    // Shelves are as tall as their tallest frame, so neighbours of similar height waste little
    // space.
    std::stable_sort(order.begin(), order.end(),
                     [](const Sprite* a, const Sprite* b)
                     {
                         if (a->recipe.Height() != b->recipe.Height())
                         {
                             return a->recipe.Height() > b->recipe.Height();
                         }
                         return a->name < b->name;
                     });
    // Every sprite that fits gets its place, so one too large never pushes out the ones after it.
    bool all = true;
    for (Sprite* sprite : order)
    {
        if (!Place(atlas, *sprite))
        {
            all = false;
        }
    }
    return all;
}

// Packs everything again, on a larger atlas when it does not fit; what fits nowhere is left out.
void Repack(AtlasState& atlas)
{
    // The current size is tried first, because sorting everything afresh may make room that adding
    // sprites one by one did not. After that the side doubles, from 1024 to 2048 to 4096.
    int size = atlas.size;
    while (!PackAll(atlas, size))
    {
        if (size >= SpriteAtlas::MaxAtlasSize)
        {
            // Drop the sprites that found no place in the largest atlas.
            for (auto it = atlas.sprites.begin(); it != atlas.sprites.end();)
            {
                if (!(*it)->placed)
                {
                    Log::Error("ui", "the sprite \"{}\" does not fit in the interface atlas and is left out",
                               (*it)->name);
                    // Removes the aliases as well. This has to come before the erase below, which
                    // destroys the sprite the names point to.
                    std::erase_if(atlas.names, [&](const auto& entry) { return entry.second == it->get(); });
                    it = atlas.sprites.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            break;
        }
        size *= 2;
        for (const std::unique_ptr<Sprite>& sprite : atlas.sprites)
        {
            // Clears the marks of the failed try, so that after the last one an unset mark really
            // means no place was found.
            sprite->placed = false;
        }
    }
    // An empty image needs nothing here, since DrawUndrawn allocates it at the final size.
    if (!atlas.pixels.empty())
    {
        // Frames moved: everything is drawn again into a clear image.
        atlas.pixels.assign(static_cast<std::size_t>(atlas.size) * atlas.size * 4, 0);
        ++atlas.version;
    }
}

// Registers a sprite without placing it; the caller does that. The first holder of a name keeps
// it, and a null result means the name was taken.
Sprite* AddSprite(AtlasState& atlas, std::string_view name, const IconRecipe& recipe)
{
    if (atlas.names.find(name) != atlas.names.end())
    {
        Log::Error("ui", "the interface atlas already has a sprite \"{}\"; the second one is left out", name);
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(Sprite{std::string(name), recipe, SpriteFrame{}, {}});
    Sprite* added = sprite.get();
    atlas.sprites.push_back(std::move(sprite));
    atlas.names.emplace(std::string(name), added);
    return added;
}

std::string_view LastName(std::string_view path)
{
    // Recipes whose paths end in the same name collide, and AddSprite then keeps the one listed
    // first.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void LoadRecipes(AtlasState& atlas)
{
    for (const std::string& path : Assets::List(IconRecipe::Folder, true))
    {
        std::optional<AssetData> data = Assets::LoadData(path);
        if (!data)
        {
            continue; // logged by the loader
        }
        AssetReader reader = data->Reader(path);
        std::string type;
        // A missing type is accepted; only one that reads as something else rejects the file.
        if (reader.KindOf("type") != AssetKind::Missing && reader.Read("type", type) && type != "IconRecipe")
        {
            reader.Error("type", "is not \"IconRecipe\"; the icon is left out");
            continue;
        }
        if (std::optional<IconRecipe> recipe = IconRecipe::Parse(reader))
        {
            AddSprite(atlas, LastName(path), *recipe);
        }
    }
}

// Loads on first use and afterwards just returns the state. A maker that calls Add comes back
// through here in the middle of loading and gets the state as it is so far.
AtlasState& Atlas()
{
    AtlasState& atlas = WorldState<AtlasState>::Get();
    if (!atlas.loaded)
    {
        // Marked first: the makers add their sprites through the same calls.
        atlas.loaded = true;
        LoadRecipes(atlas);
        std::vector<SpriteAtlas::Maker> makers;
        {
            std::lock_guard lock(TheMakers().mutex);
            // The list is copied so that the lock is not held while makers run; one that
            // registered another maker would otherwise wait on itself.
            makers = TheMakers().list;
        }
        for (SpriteAtlas::Maker maker : makers)
        {
            maker();
        }
        Repack(atlas);
        // Until this is set, Add only registers sprites, so makers' sprites are sorted and packed
        // together with the recipes.
        atlas.packed = true;
    }
    return atlas;
}

// Needs the pixels allocated at the current size and the sprite placed. A given picture is copied
// row by row: in an atlas 1024 wide, a frame at (2, 2) starts at byte (2 * 1024 + 2) * 4 = 8200.
void DrawSprite(AtlasState& atlas, Sprite& sprite)
{
    const SpriteFrame& frame = sprite.frame;
    if (sprite.picture.empty())
    {
        sprite.recipe.RasterizeInto(atlas.pixels.data(), atlas.size, frame.left, frame.top);
    }
    else
    {
        const std::size_t row = static_cast<std::size_t>(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y)
        {
            std::copy_n(sprite.picture.data() + static_cast<std::size_t>(y) * row, row,
                        atlas.pixels.data() +
                            (static_cast<std::size_t>(frame.top + y) * atlas.size + frame.left) * 4);
        }
    }
    sprite.drawn = true;
}

// `source` (width x height RGBA) at `outWidth` x `outHeight`: each target pixel averages the source
// pixels under it (at least one), colours weighted by alpha.
std::vector<std::uint8_t> Scaled(std::span<const std::uint8_t> source, int width, int height, int outWidth,
                                 int outHeight)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * outHeight * 4);
    for (int y = 0; y < outHeight; ++y)
    {
        const int top = y * height / outHeight;
        // Shrinking 4 rows to 2 averages rows 0-1 and 2-3. Enlarging 2 rows to 4 would give empty
        // ranges, so at least one row is taken and the rows read are 0, 0, 1, 1.
        const int bottom = std::max(top + 1, (y + 1) * height / outHeight);
        for (int x = 0; x < outWidth; ++x)
        {
            const int left = x * width / outWidth;
            const int right = std::max(left + 1, (x + 1) * width / outWidth);
            double weighted[3] = {0.0, 0.0, 0.0};
            double alpha = 0.0;
            for (int sy = top; sy < bottom; ++sy)
            {
                for (int sx = left; sx < right; ++sx)
                {
                    const std::uint8_t* pixel = &source[(static_cast<std::size_t>(sy) * width + sx) * 4];
                    for (int c = 0; c < 3; ++c)
                    {
                        // Weighting by alpha keeps clear pixels out of the colour: an opaque red
                        // of 200 beside a clear pixel stays 200, and only the alpha drops, to 128.
                        weighted[c] += static_cast<double>(pixel[c]) * pixel[3];
                    }
                    alpha += pixel[3];
                }
            }
            std::uint8_t* target = &out[(static_cast<std::size_t>(y) * outWidth + x) * 4];
            const double count = static_cast<double>((bottom - top) * (right - left));
            for (int c = 0; c < 3; ++c)
            {
                // A fully clear area has no weight to divide by and becomes zero.
                target[c] = alpha > 0.0 ? static_cast<std::uint8_t>(weighted[c] / alpha + 0.5) : 0;
            }
            target[3] = static_cast<std::uint8_t>(alpha / count + 0.5);
        }
    }
    return out;
}

void DrawUndrawn(AtlasState& atlas)
{
    if (!atlas.undrawn)
    {
        return;
    }
    // The image is allocated on the first drawing, fully transparent, so the padding between
    // frames is clear.
    if (atlas.pixels.empty())
    {
        atlas.pixels.assign(static_cast<std::size_t>(atlas.size) * atlas.size * 4, 0);
    }
    for (const std::unique_ptr<Sprite>& sprite : atlas.sprites)
    {
        if (sprite->placed && !sprite->drawn)
        {
            DrawSprite(atlas, *sprite);
        }
    }
    atlas.undrawn = false;
    // Raised once for the whole batch, however many sprites were drawn.
    ++atlas.version;
}

} // namespace

// An alias leads to the same frame as the sprite's own name. The first call in a world loads and
// packs the atlas.
const SpriteFrame* SpriteAtlas::Find(std::string_view name)
{
    AtlasState& atlas = Atlas();
    auto found = atlas.names.find(name);
    return found == atlas.names.end() ? nullptr : &found->second->frame;
}

// The reference is to the atlas's own buffer, which later drawing or growth rewrites in place.
const std::vector<std::uint8_t>& SpriteAtlas::Pixels()
{
    AtlasState& atlas = Atlas();
    if (Application::IsPresenting())
    {
        DrawUndrawn(atlas);
    }
    return atlas.pixels;
}

int SpriteAtlas::AtlasSize()
{
    return Atlas().size;
}

std::uint32_t SpriteAtlas::Version()
{
    // Pending sprites are drawn before the number is read, so it already covers them.
    AtlasState& atlas = Atlas();
    if (Application::IsPresenting())
    {
        DrawUndrawn(atlas);
    }
    return atlas.version;
}

bool SpriteAtlas::Add(std::string_view name, const IconRecipe& recipe)
{
    AtlasState& atlas = Atlas();
    Sprite* sprite = AddSprite(atlas, name, recipe);
    if (!sprite)
    {
        return false;
    }
    if (!atlas.packed)
    {
        return true; // a maker's sprite: placed with the rest once the makers are done
    }
    if (!Place(atlas, *sprite))
    {
        // Below the largest size there is still room to grow, at the price of moving frames; at
        // the largest size the layout is left untouched.
        if (atlas.size < MaxAtlasSize)
        {
            Repack(atlas);
        }
        else
        {
            // A full atlas keeps what it placed (frames handed out stay valid); only the newcomer goes.
            Log::Error("ui", "the sprite \"{}\" does not fit in the interface atlas and is left out", name);
            std::erase_if(atlas.names, [&](const auto& entry) { return entry.second == sprite; });
            std::erase_if(atlas.sprites,
                          [&](const std::unique_ptr<Sprite>& held) { return held.get() == sprite; });
        }
    }
    // Repack may itself have dropped the new sprite and destroyed it, so the answer comes from the
    // name and not from the pointer.
    return atlas.names.find(name) != atlas.names.end();
}

bool SpriteAtlas::AddAlias(std::string_view alias, std::string_view name)
{
    AtlasState& atlas = Atlas();
    auto found = atlas.names.find(name);
    if (found == atlas.names.end() || atlas.names.find(alias) != atlas.names.end())
    {
        return false;
    }
    // The alias points at the sprite itself, so an alias of an alias works and no chain has to be
    // followed.
    Sprite* sprite = found->second;
    atlas.names.emplace(std::string(alias), sprite);
    return true;
}

bool SpriteAtlas::Overwrite(std::string_view name, std::span<const std::uint8_t> rgba, int width, int height)
{
    AtlasState& atlas = Atlas();
    auto found = atlas.names.find(name);
    if (found == atlas.names.end())
    {
        Log::Error("ui", "the interface atlas has no sprite \"{}\" to draw over", name);
        return false;
    }
    // The byte count must match exactly, because Scaled reads four bytes for every pixel: 64 by 64
    // needs 16384.
    if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
    {
        Log::Error("ui", "a picture of {}x{} pixels cannot be {} bytes; the sprite \"{}\" keeps its own",
                   width, height, rgba.size(), name);
        return false;
    }
    Sprite& sprite = *found->second;
    sprite.picture = Scaled(rgba, width, height, sprite.frame.width, sprite.frame.height);
    sprite.drawn = false;
    // Without an image to draw into, the picture waits for the next DrawUndrawn.
    if (atlas.pixels.empty() || !sprite.placed)
    {
        atlas.undrawn = true;
        return true;
    }
    DrawSprite(atlas, sprite);
    ++atlas.version;
    return true;
}

void SpriteAtlas::AddMaker(Maker maker)
{
    std::lock_guard lock(TheMakers().mutex);
    // Registering the same function again has no effect. A world whose atlas is already loaded
    // does not run makers added later.
    if (std::find(TheMakers().list.begin(), TheMakers().list.end(), maker) == TheMakers().list.end())
    {
        TheMakers().list.push_back(maker);
    }
}

void SpriteAtlas::Rasterize()
{
    DrawUndrawn(Atlas());
}

std::vector<std::string> SpriteAtlas::Names()
{
    // The map keeps its keys in order, so the list comes out sorted without further work.
    std::vector<std::string> names;
    for (const auto& entry : Atlas().names)
    {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace engine
