#pragma once
// RoadTileSettings ("Road Tiles/Settings"): the numbers of every track tile template. The templates'
// structure (what objects a tile has, which tiles end a level) lives in RoadTileTemplates; where
// things stand and how big they are lives here.
//
//   {"type": "RoadTileSettings", "tileLength": 30, "roadWidth": 10, "groundThickness": 1,
//    "coverSize": [1, 2, 1], "gatesCenter": [0, 2, 24], "gatesSize": [10, 4, 1],
//    "tiles": [{"path": "Road Tiles/Park Straight",
//               "covers": [[-3, 0, 9]],
//               "props": [{"name": "Sandbags", "center": [-3, 0.5, 10], "size": [2.5, 1, 0.6]}]}]}
//
// A tile runs from its origin along +z for tileLength, centred on x = 0, with the road's top at y = 0.
// Positions are in the tile's space (world units): a cover's is the point its unit stands on, a
// prop's and the gates' the centre of their box. Sizes are full edge lengths. A bad value is
// reported with the field and replaced by the default; a cover or prop off the road is left out.
// Props are road things (sandbags, barriers, crates, barrels, wrecked cars); a roadside thing (a
// tree, a bench, a lamp post, a traffic light...) on the road is reported but kept, since its box
// is part of the battle.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class RoadTileSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "RoadTileSettings";
    static constexpr std::string_view AssetPath = "Road Tiles/Settings";

    // A solid box standing on the road (sandbags, a wrecked car, a crate): agents walk around it.
    struct Prop
    {
        std::string name;
        engine::Vector3 center;
        engine::Vector3 size;
    };

    // What stands on one tile template.
    struct Layout
    {
        // The template's resource path.
        std::string path;
        // Cover spots, in authored order.
        std::vector<engine::Vector3> covers;
        std::vector<Prop> props;
    };

    // Length of every tile along z; the road spawner's offset. [Limit: > 0]
    float tileLength = 30.0f;
    // Width of the road across x. [Limit: > 0]
    float roadWidth = 10.0f;
    // Depth of the ground box below the road's top. [Limit: > 0]
    float groundThickness = 1.0f;
    // The trigger volume of a cover spot, standing on the spot. [Limit: every edge > 0]
    engine::Vector3 coverSize{1.0f, 2.0f, 1.0f};
    // The gates' trigger volume on a finish tile; it should span the road so that nobody passes
    // beside it. [Limit: every edge > 0]
    engine::Vector3 gatesCenter{0.0f, 2.0f, 24.0f};
    engine::Vector3 gatesSize{10.0f, 4.0f, 1.0f};
    // One entry per template path, in authored order.
    std::vector<Layout> tiles;

    // Whether things of this name belong beside the road, never on it ("Tree", "Bench", "Lamp Post",
    // "Traffic Light"...).
    static bool IsRoadsideThing(std::string_view propName);

    // The layout of the template at `tilePath`; none when the asset has none for it.
    const Layout* FindTile(std::string_view tilePath) const;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

private:
    bool OnRoad(engine::Vector3 position) const;
};

} // namespace game
