#pragma once
// RoadTileTemplates: the track tile templates the levels name, three locations with a palette each:
//   Park:    "Road Tiles/Park Straight", "Park Trees", "Park Benches", "Park Finish"
//   City:    "Road Tiles/City Straight", "City Cars", "City Crossing", "City Finish"
//   Polygon: "Road Tiles/Polygon Straight", "Polygon Barrels", "Polygon Bunker", "Polygon Finish"
//
// A copy, rooted at the tile's start (its road runs along +z from there), holds:
//   "Ground"  tag "Ground", layer "LevelArea": the road as a solid box (the road spawner gives it to
//             the navigation surface as walkable ground);
//   "Cover"   one per cover spot: tag "Cover", layer "Cover", a trigger box and a Cover;
//   props     named as authored, layer "Solid": solid boxes that agents walk around;
//   "Gates"   on the finish tiles only, layer "LevelArea": the gates' trigger box and Gates.
// Where everything stands and how big it is comes from RoadTileSettings ("Road Tiles/Settings");
// without that asset, or without an entry for a tile, the tile still gets its ground (and gates).

#include "engine/core/GameObject.h"

#include <string_view>

namespace game
{

class RoadTileTemplates
{
public:
    // Registers every tile template with the current world; Game::RegisterContent calls it.
    static void Register();

    // The copy of the tile template at `path`; `finish` adds the gates.
    static engine::GameObject* Build(std::string_view path, bool finish);

    // Length of a tile along z from the settings (the road spawner's offset); the default length when
    // the asset is missing.
    static float TileLength();
};

} // namespace game
