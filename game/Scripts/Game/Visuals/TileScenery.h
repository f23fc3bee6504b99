#pragma once
// TileScenery: the look of one track tile: the road with its markings, kerbs and verges, a model for
// every authored prop (hedges, cars, barrels...) filling its solid box, sandbags at cover spots that
// have nothing else to hide behind, things along the roadside, and the gates on a finish tile. All
// in the colours of the tile's location (LocationVisualSettings).
//
// Where the roadside things stand and which ones they are follows from the tile's own position along
// the track (a hash of it), never from a random stream: the same tile always looks the same, and the
// battle's own draws are never touched.

#include "Scripts/Game/Visuals/SceneVisual.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>

namespace engine
{
class MeshBuilder;
}

namespace game
{

class LocationVisualSettings;

class TileScenery : public SceneVisual
{
public:
    // The tile template's resource path ("Road Tiles/City Cars").
    std::string tilePath;

    // A well-mixed number from a tile position and a salt; what every roadside choice is drawn from.
    static std::uint32_t Hash(engine::Vector3 tilePosition, std::uint32_t salt);
    // One of the roadside things ("Tree", "Lamp Post"... as LocationVisualSettings lists them),
    // standing on the origin; the world maps dress their roads with them too.
    static void BuildDecoration(engine::MeshBuilder& builder, const LocationVisualSettings& colors,
                                const std::string& kind);

protected:
    void BuildVisual() override;
};

} // namespace game
