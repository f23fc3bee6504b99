#pragma once
// WorldMapSettings ("World Maps/Park", "World Maps/City", "World Maps/Polygon"): one location's world
// map, the template its map is made from. The map is a piece of low-poly ground in the location's
// colours with a road winding up it, things along the road, and one spot per level on the road.
//
//   {"type": "WorldMapSettings", "locationSettings": "Location Settings/1_Park", "visuals": "Park",
//    "levelSpotPrefab": "World Maps/Level Spot", "offset": 0.1, "roadWidth": 1.3,
//    "road": [[0, 0, -11], [2.5, 0, -7], [-2, 0, 0], [1.5, 0, 11]],
//    "groundSize": [40, 48], "propsPerSide": 14, "propDistance": [1.4, 5.5]}
//
// Map units are world units; x runs across the map, z away from the viewer (the road's start is
// nearest), y up. The map's origin is the middle of what the menu camera frames.

#include "Corvel/Utilities/RecordReference.h"
#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class LocationSettings;

class WorldMapSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "WorldMapSettings";
    static constexpr std::string_view Folder = "World Maps";

    // The location whose levels the map shows.
    RecordReference<LocationSettings> locationSettings;
    // The colours and props: the record "Visuals/<visuals>".
    std::string visuals = "Park";
    // Template path of one spot.
    std::string levelSpotPrefab = "World Maps/Level Spot";
    // The share of the road's length kept free at its two ends together. [Limit: 0..1]
    float offset = 0.1f;
    // Control points of the road (at least two).
    std::vector<engine::Vector3> road;
    // World units. [Limit: > 0]
    float roadWidth = 1.3f;
    // The ground's width (x) and depth (z), centred on the origin. [Limit: > 0]
    engine::Vector2 groundSize{40.0f, 48.0f};
    // Things on each side of the road, and how far from its edge (world units, nearest and farthest).
    int propsPerSide = 14;
    engine::Vector2 propDistance{1.4f, 5.5f};

    LocationSettings* Location() const;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;
};

// LevelSpotSettings ("World Maps/Level Spot"): the looks of a level's spot on every map.
//
//   {"type": "LevelSpotSettings", "lockedColor": "#6d7178", "unlockedColor": "#ffd23f",
//    "completedColor": "#4cc36a", "lockedLevelOutline": "#30333a", ...}
class LevelSpotSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "LevelSpotSettings";

    // Platform tops of the three looks, and their rims.
    engine::Color lockedColor{0.43f, 0.44f, 0.47f, 1.0f};
    engine::Color unlockedColor{1.0f, 0.82f, 0.25f, 1.0f};
    engine::Color completedColor{0.30f, 0.76f, 0.42f, 1.0f};
    engine::Color rimColor{0.93f, 0.93f, 0.90f, 1.0f};
    // The reward badge (a gift box) while its level is locked, and once it can be played.
    engine::Color lockedRewardColor{0.55f, 0.55f, 0.58f, 1.0f};
    engine::Color unlockedRewardColor{0.90f, 0.27f, 0.35f, 1.0f};
    engine::Color ribbonColor{1.0f, 0.85f, 0.30f, 1.0f};
    // The glow ring and sparkles of the level to play.
    engine::Color effectColor{1.0f, 0.93f, 0.55f, 1.0f};
    // Outlines of the level number.
    engine::Color lockedLevelOutline{0.19f, 0.20f, 0.23f, 1.0f};
    engine::Color unlockedLevelOutline{0.70f, 0.38f, 0.05f, 1.0f};
    engine::Color completedLevelOutline{0.10f, 0.42f, 0.20f, 1.0f};
    // World units.
    float platformRadius = 0.7f;
    // The label's height as a share of the screen's height.
    float labelSize = 0.03f;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
