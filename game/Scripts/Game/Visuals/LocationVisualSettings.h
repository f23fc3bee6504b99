#pragma once
// LocationVisualSettings ("Visuals/Park", "Visuals/City", "Visuals/Polygon"): the colours of one
// location's scenery, so that its road, covers, gates and props read as one picture. The sky, fog and
// the endless ground under the road belong to the window's render palette; these are the things
// standing on it.
//
//   {"type": "LocationVisualSettings", "road": "#4a4d52", "marking": [0.95, 0.93, 0.85], ...,
//    "carColors": ["#b83b32", "#2f5f9e"], "decorations": ["Tree", "Bush", "Lamp Post"],
//    "decorationsPerSide": 5}
//
// Colours are linear RGB, as [r, g, b] (channels 0..1) or "#rrggbb". A missing field keeps its
// default; a bad one is reported with the field. Without the record (logged once) the defaults, a
// green park, serve every location.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class LocationVisualSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "LocationVisualSettings";
    static constexpr std::string_view Folder = "Visuals";

    // The road and its edges.
    engine::Color road{0.29f, 0.30f, 0.32f, 1.0f};
    engine::Color marking{0.93f, 0.91f, 0.82f, 1.0f};
    engine::Color kerb{0.78f, 0.78f, 0.76f, 1.0f};
    engine::Color kerbStripe{0.72f, 0.18f, 0.16f, 1.0f};
    engine::Color verge{0.38f, 0.58f, 0.30f, 1.0f};
    engine::Color vergeDark{0.30f, 0.49f, 0.25f, 1.0f};
    // Plants.
    engine::Color foliage{0.27f, 0.55f, 0.26f, 1.0f};
    engine::Color foliageDark{0.19f, 0.42f, 0.21f, 1.0f};
    engine::Color trunk{0.42f, 0.29f, 0.18f, 1.0f};
    // Made things.
    engine::Color wood{0.58f, 0.40f, 0.24f, 1.0f};
    engine::Color metal{0.36f, 0.38f, 0.42f, 1.0f};
    engine::Color concrete{0.66f, 0.65f, 0.62f, 1.0f};
    engine::Color barrier{0.85f, 0.84f, 0.80f, 1.0f};
    engine::Color barrierStripe{0.82f, 0.22f, 0.16f, 1.0f};
    engine::Color sandbag{0.67f, 0.58f, 0.40f, 1.0f};
    engine::Color crate{0.55f, 0.45f, 0.27f, 1.0f};
    engine::Color barrel{0.74f, 0.30f, 0.16f, 1.0f};
    engine::Color barrelBand{0.25f, 0.25f, 0.27f, 1.0f};
    engine::Color light{1.0f, 0.92f, 0.62f, 1.0f};
    // The gates at the finish.
    engine::Color gatePost{0.30f, 0.31f, 0.36f, 1.0f};
    engine::Color gateBanner{0.95f, 0.77f, 0.20f, 1.0f};
    engine::Color gateCheckDark{0.10f, 0.10f, 0.12f, 1.0f};
    engine::Color gateCheckLight{0.96f, 0.96f, 0.96f, 1.0f};
    // Cars come in these colours, picked per car by where it stands.
    std::vector<engine::Color> carColors{
        {0.72f, 0.23f, 0.20f, 1.0f}, {0.20f, 0.38f, 0.62f, 1.0f}, {0.85f, 0.75f, 0.35f, 1.0f}};
    // What stands beside the road, picked per spot by where it is: "Tree", "Pine", "Bush", "Hedge",
    // "Lamp Post", "Traffic Light", "Fence", "Bench", "Wrecked Car", "Barrel", "Crate", "Tank Trap",
    // "Building", "Tyre Stack".
    std::vector<std::string> decorations{"Tree", "Bush", "Lamp Post"};
    // Decorations on each side of one tile. [Limit: 0..16]
    int decorationsPerSide = 5;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;

    // The record of the location a road tile template belongs to: the first word of the tile's name
    // ("Road Tiles/City Cars" → "Visuals/City"); the defaults when there is none.
    static const LocationVisualSettings& ForTile(std::string_view tilePath);
    // The record at "Visuals/<location>"; the defaults (logged once by the loader) when missing.
    static const LocationVisualSettings& ForLocation(std::string_view location);

    // Reads a colour written as [r, g, b], [r, g, b, a] or "#rrggbb"; false (reported) when the
    // field is there but not a colour.
    static bool ReadColor(const engine::AssetReader& reader, std::string_view field, engine::Color& out);
};

} // namespace game
