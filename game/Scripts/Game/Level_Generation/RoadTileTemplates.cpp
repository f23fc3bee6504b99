/*
 * Builds road tile objects from a fixed table of paths and the authored settings. Register stores
 * one factory per table row; when a factory runs, Build reads the settings and assembles a fresh
 * hierarchy: ground first, then covers and props from the tile's layout, then gates on finish
 * tiles, and visuals last. TileLength answers from the same settings that size the ground box, so
 * tile spacing and geometry agree.
 */
#include "Scripts/Game/Level_Generation/RoadTileTemplates.h"

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Level_Generation/Gates.h"
#include "Scripts/Game/Level_Generation/RoadTileSettings.h"
#include "Scripts/Game/Visuals/Visuals.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <array>
#include <string>

namespace game
{

namespace
{

struct TileTemplate
{
    // Serves as the registered template name, the key for FindTile and the name of the root
    // object, so it has to match the tile's entry in the settings asset.
    std::string_view path;
    bool finish = false;
};

// The size is spelled out, so a new row needs the 12 raised with it. A size larger than the row
// count would leave entries with an empty path, which Register would register too.
constexpr std::array<TileTemplate, 12> TileTemplates{{
    {"Road Tiles/Park Straight"},
    {"Road Tiles/Park Trees"},
    {"Road Tiles/Park Benches"},
    {"Road Tiles/Park Finish", true},
    {"Road Tiles/City Straight"},
    {"Road Tiles/City Cars"},
    {"Road Tiles/City Crossing"},
    {"Road Tiles/City Finish", true},
    {"Road Tiles/Polygon Straight"},
    {"Road Tiles/Polygon Barrels"},
    {"Road Tiles/Polygon Bunker"},
    {"Road Tiles/Polygon Finish", true},
}};

const RoadTileSettings& Settings()
{
    // A missing asset is logged once by the loader; the defaults still make a walkable road.
    static const RoadTileSettings defaults;
    // Asked of the loader on each call instead of being kept in a static, so only the defaults
    // outlive a call here.
    const RoadTileSettings* loaded = engine::Assets::Load<RoadTileSettings>(RoadTileSettings::AssetPath);
    return loaded ? *loaded : defaults;
}

engine::GameObject* Child(engine::GameObject& tile, std::string name, std::string_view tag, int layer,
                          engine::Vector3 position)
{
    engine::GameObject* child = engine::GameObject::Create(std::move(name), &tile.transform);
    child->tag = std::string(tag);
    child->layer = layer;
    // Relative to the tile's root, so covers, props and gates are placed in tile space wherever
    // the copy ends up.
    child->transform.localPosition = position;
    return child;
}

engine::BoxCollider* Box(engine::GameObject& object, engine::Vector3 center, engine::Vector3 size,
                         bool trigger)
{
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

} // namespace

void RoadTileTemplates::Register()
{
    for (const TileTemplate& tile : TileTemplates)
    {
        // The row is captured by value, and its path views a string literal, so the factory stays
        // valid after the loop ends.
        engine::Templates::Register(std::string(tile.path), [tile] { return Build(tile.path, tile.finish); });
    }
}

engine::GameObject* RoadTileTemplates::Build(std::string_view path, bool finish)
{
    const RoadTileSettings& settings = Settings();
    engine::GameObject* tile = engine::GameObject::Create(std::string(path));

    engine::GameObject* ground = Child(*tile, "Ground", TagIds::Ground, LayerIds::LevelAreaIndex, {});
    // Sinking the box by half its thickness puts its top face at y = 0, and moving it forward by
    // half its length makes it span z from 0 to tileLength. With thickness 1 and length 20 the
    // centre is (0, -0.5, 10).
    Box(*ground, {0.0f, -settings.groundThickness * 0.5f, settings.tileLength * 0.5f},
        {settings.roadWidth, settings.groundThickness, settings.tileLength}, false);

    const RoadTileSettings::Layout* layout = settings.FindTile(path);
    if (!layout)
    {
        engine::Log::Error("levels",
                           "\"{}\" has no entry for the tile \"{}\"; the tile has no covers and no props",
                           RoadTileSettings::AssetPath, path);
    }
    else
    {
        for (engine::Vector3 spot : layout->covers)
        {
            engine::GameObject* cover = Child(*tile, "Cover", TagIds::Cover, LayerIds::CoverIndex, spot);
            // A cover spot marks the foot of its box: with a height of 1.2 the centre sits 0.6
            // above the spot. Props differ, as their authored position is the box centre itself.
            Box(*cover, {0.0f, settings.coverSize.y * 0.5f, 0.0f}, settings.coverSize, true);
            cover->AddComponent<Cover>();
        }
        for (const RoadTileSettings::Prop& prop : layout->props)
        {
            engine::GameObject* object =
                Child(*tile, prop.name, TagIds::Untagged, LayerIds::SolidIndex, prop.center);
            Box(*object, {}, prop.size, false);
        }
    }

    if (finish)
    {
        engine::GameObject* gatesObject =
            Child(*tile, "Gates", TagIds::Untagged, LayerIds::LevelAreaIndex, settings.gatesCenter);
        auto* gates = gatesObject->AddComponent<Gates>();
        // The trigger box is created after the Gates component and handed over here, so code that
        // Gates runs while being added cannot count on it.
        gates->collider = Box(*gatesObject, {}, settings.gatesSize, true);
    }
    Visuals::AttachTile(*tile, path);
    return tile;
}

float RoadTileTemplates::TileLength()
{
    return Settings().tileLength;
}

} // namespace game
