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

struct Sprite
{
    std::string name;
    IconRecipe recipe;
    SpriteFrame frame;
    bool placed = false;
    bool drawn = false;
};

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
    bool undrawn = false;
};

struct Makers
{
    std::mutex mutex;
    std::vector<SpriteAtlas::Maker> list;
};

Makers& TheMakers()
{
    static Makers makers;
    return makers;
}

// Places one frame on the open shelf or a new one below it; false when the atlas has no room left.
bool Place(AtlasState& atlas, Sprite& sprite)
{
    const int width = sprite.recipe.Width() + 2 * SpriteAtlas::Padding;
    const int height = sprite.recipe.Height() + 2 * SpriteAtlas::Padding;
    if (width > atlas.size)
    {
        return false;
    }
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
    atlas.shelfHeight = std::max(atlas.shelfHeight, height);
    sprite.placed = true;
    sprite.drawn = false;
    atlas.undrawn = true;
    return true;
}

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
    std::stable_sort(order.begin(), order.end(),
                     [](const Sprite* a, const Sprite* b)
                     {
                         if (a->recipe.Height() != b->recipe.Height())
                         {
                             return a->recipe.Height() > b->recipe.Height();
                         }
                         return a->name < b->name;
                     });
    for (Sprite* sprite : order)
    {
        if (!Place(atlas, *sprite))
        {
            return false;
        }
    }
    return true;
}

// Packs everything again, on a larger atlas when it does not fit; what fits nowhere is left out.
void Repack(AtlasState& atlas)
{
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
            sprite->placed = false;
        }
    }
    if (!atlas.pixels.empty())
    {
        // Frames moved: everything is drawn again into a clear image.
        atlas.pixels.assign(static_cast<std::size_t>(atlas.size) * atlas.size * 4, 0);
        ++atlas.version;
    }
}

Sprite* AddSprite(AtlasState& atlas, std::string_view name, const IconRecipe& recipe)
{
    if (atlas.names.find(name) != atlas.names.end())
    {
        Log::Error("ui", "the interface atlas already has a sprite \"{}\"; the second one is left out", name);
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(Sprite{std::string(name), recipe, SpriteFrame{}});
    Sprite* added = sprite.get();
    atlas.sprites.push_back(std::move(sprite));
    atlas.names.emplace(std::string(name), added);
    return added;
}

std::string_view LastName(std::string_view path)
{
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
            makers = TheMakers().list;
        }
        for (SpriteAtlas::Maker maker : makers)
        {
            maker();
        }
        Repack(atlas);
        atlas.packed = true;
    }
    return atlas;
}

void DrawUndrawn(AtlasState& atlas)
{
    if (!atlas.undrawn)
    {
        return;
    }
    if (atlas.pixels.empty())
    {
        atlas.pixels.assign(static_cast<std::size_t>(atlas.size) * atlas.size * 4, 0);
    }
    for (const std::unique_ptr<Sprite>& sprite : atlas.sprites)
    {
        if (sprite->placed && !sprite->drawn)
        {
            sprite->recipe.RasterizeInto(atlas.pixels.data(), atlas.size, sprite->frame.left,
                                         sprite->frame.top);
            sprite->drawn = true;
        }
    }
    atlas.undrawn = false;
    ++atlas.version;
}

} // namespace

const SpriteFrame* SpriteAtlas::Find(std::string_view name)
{
    AtlasState& atlas = Atlas();
    auto found = atlas.names.find(name);
    return found == atlas.names.end() ? nullptr : &found->second->frame;
}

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
        Repack(atlas);
    }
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
    Sprite* sprite = found->second;
    atlas.names.emplace(std::string(alias), sprite);
    return true;
}

void SpriteAtlas::AddMaker(Maker maker)
{
    std::lock_guard lock(TheMakers().mutex);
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
    std::vector<std::string> names;
    for (const auto& entry : Atlas().names)
    {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace engine
