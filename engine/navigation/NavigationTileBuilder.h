#pragma once
// Private to engine/navigation: source geometry flattened for Recast, and the build of one tile of the
// world's tiled Detour mesh from it. Not part of the public face.

#include "engine/core/Math.h"
#include "engine/navigation/NavigationSurface.h"

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::detail
{

// Every source of one build, in world units, in source order (order matters: it is hashed and
// rasterised in that order, so the same sources always give the same mesh).
struct NavigationGeometry
{
    struct Bounds
    {
        Vector3 min;
        Vector3 max;
    };
    // The footprint of an Obstacle source on the ground plane, cut out of the walkable area.
    struct Footprint
    {
        std::vector<float> points; // x, y, z per corner of the convex outline
        float minY = 0.0f;
        float maxY = 0.0f;
        Bounds bounds;
    };

    std::vector<float> vertices;         // x, y, z per vertex
    std::vector<int> triangles;          // three vertex indices per triangle
    std::vector<unsigned char> walkable; // per triangle: 1 may be ground (Walkable sources), 0 never
    std::vector<Bounds> triangleBounds;
    std::vector<Footprint> footprints;

    void Clear();
    void AddBox(std::span<const Vector3> corners, NavigationArea area);
    void AddTriangles(std::span<const Vector3> points, std::span<const int> indices, NavigationArea area);
    int TriangleCount() const { return static_cast<int>(walkable.size()); }

private:
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool mayBeGround);
    void AddFootprint(std::span<const Vector3> corners);
};

struct NavigationTileKey
{
    int x = 0;
    int z = 0;
    auto operator<=>(const NavigationTileKey&) const = default;
};

// One tile's Detour data, allocated with dtAlloc: hand it to dtNavMesh::addTile with DT_TILE_FREE_DATA
// or free it with dtFree. Null when the tile has nothing walkable.
struct NavigationTileData
{
    unsigned char* data = nullptr;
    int size = 0;
};

// The parameters the world's Detour mesh is made with; a surface whose settings give other values
// needs a new mesh.
struct NavigationMeshShape
{
    float tileWidth = 0.0f;
    int maxTiles = 0;
    int maxPolygonsPerTile = 0;
    bool operator==(const NavigationMeshShape&) const = default;
};

class NavigationTileBuilder
{
public:
    explicit NavigationTileBuilder(const NavigationSurfaceSettings& settings);

    NavigationMeshShape Shape() const;
    // World position of the corner of tile (0, 0); tiles are centred on x = 0 and z = 0.
    Vector3 GridOrigin() const;

    // The tiles the geometry reaches (with each tile's border), ordered by z, then x.
    void TouchedTiles(const NavigationGeometry& geometry, std::vector<NavigationTileKey>& out) const;
    // A digest of the settings and of every source piece that reaches the tile: equal digests build
    // equal tiles.
    std::uint64_t TileDigest(const NavigationGeometry& geometry, NavigationTileKey key) const;
    // Voxelises the tile. Recast's failures are logged and give an empty tile.
    NavigationTileData Build(const NavigationGeometry& geometry, NavigationTileKey key);

private:
    // The tile's area on the ground plane with its border (min x, min z, max x, max z).
    void ExpandedBounds(NavigationTileKey key, float out[4]) const;

    NavigationSurfaceSettings settings;
    float tileWidth;
    int borderCells;
    std::vector<int> tileTriangles;
    std::vector<unsigned char> tileAreas;
};

} // namespace engine::detail
