#pragma once
// NavigationSurface: builds the world's navigation mesh from source geometry at run time and
// rebuilds it as the track advances.
//
// Sources are world-space boxes and triangle sets added here (each returns an id to remove it by),
// plus every enabled NavigationSource component in the world. A build voxelises them with Recast
// into square tiles of `tileSize` cells on a grid fixed in the world, and compares each tile's
// sources with those of its last build: only tiles whose sources changed are built again, tiles
// left without sources are dropped, the rest stay as they are. One track advance therefore costs
// the few tiles at its two ends, not the whole road.
//
// Two ways to build:
// - Build(): now, inside the call. For the start of a level, where a hitch does not matter.
// - Rebuild(): requested on frame N, the changed tiles are built in even shares over the frames from
//   the request to frame N + rebuildFrames, on which they are all swapped in together, before the
//   agents move. The frame depends only on N and the settings, never on how long the work took, so a
//   battle repeats exactly; spreading the work keeps the frame cost below what a player would feel.
//   Until the swap, agents keep walking on the previous mesh. Agents survive the swap: each finds
//   its polygon again where it stands and keeps its destination.
//
// One world has one navigation mesh: building a second surface replaces the first one's data.
// Disabling or destroying the surface removes its data.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/Navigation.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{

namespace detail
{
class NavigationWorld;
struct NavigationGeometry;
} // namespace detail

// How the surface is voxelised, for which agent, and how fast it is rebuilt. Defaults suit a road
// about 10 units wide and soldiers and zombies half a unit in radius.
struct NavigationSurfaceSettings
{
    // Agents the surface is made for: walkable ground keeps `agentRadius` from walls and edges, needs
    // `agentHeight` of clearance, and steps up to `agentMaxClimb`. [Units: wu]
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    // Steepest walkable face. [Limit: 0 <= value < 90] [Units: degrees]
    float agentMaxSlope = 45.0f;

    // Voxel size across and up. Smaller is finer and slower to build. [Limit: > 0] [Units: wu]
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    // Cells along a tile side: 64 × 0.25 = 16 units. The grid is centred on x = 0, so a road running
    // along z centred on x = 0 and up to 16 units wide lies in one column of tiles. [Limit: >= 16]
    int tileSize = 64;

    // Islands of walkable ground smaller than this are dropped (a crate's top). [Units: wu²]
    float minRegionArea = 2.0f;
    // Regions smaller than this are merged into neighbours where possible. [Units: wu²]
    float mergeRegionArea = 12.0f;
    // Longest edge along the border of the mesh; 0 for no limit. [Units: wu]
    float maxEdgeLength = 12.0f;
    // How far a simplified border may stray from the voxel outline. [Units: cells]
    float maxSimplificationError = 1.3f;
    // Height detail: sample spacing and largest error of the detail mesh. [Units: wu]
    float detailSampleDistance = 1.5f;
    float detailSampleMaxError = 0.1f;

    // Frames from a Rebuild() request to the swap. 0 makes Rebuild() build at once, like Build().
    // [Limit: >= 0] [Units: frames]
    int rebuildFrames = 4;
    // Capacity of the world's mesh: tiles at once and polygons per tile. Their bit counts together
    // must leave 10 bits of a 32-bit polygon reference for the salt (at most 22 bits between them).
    int maxTiles = 256;
    int maxPolygonsPerTile = 2048;
};

// What the last build or swapped-in rebuild did.
struct NavigationBuildResult
{
    int tilesBuilt = 0;   // tiles voxelised again (their sources changed)
    int tilesRemoved = 0; // tiles dropped (no sources left, or nothing walkable in them)
    int tilesKept = 0;    // tiles whose sources did not change
    int tileCount = 0;    // tiles of the surface after the build
};

class NavigationSurface : public Behaviour
{
public:
    // Authored; read at every build. Changing the cell or tile sizes rebuilds every tile.
    NavigationSurfaceSettings settings;

    // A box at `center` (world units) with `halfExtents` along its own axes, turned by `rotation`.
    // Returns the id to remove it by (never 0).
    std::uint32_t AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation = Quaternion::Identity(),
                         NavigationArea area = NavigationArea::Walkable);
    // Triangles in world units, three indices per triangle. A face is "up" when its corners run
    // counter-clockwise seen from above (the normal (b - a) × (c - a) points up). As an Obstacle, the
    // set cuts out its convex outline on the ground. The data is copied.
    std::uint32_t AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices,
                               NavigationArea area = NavigationArea::Walkable);
    // Takes a source out; the mesh changes at the next build. False for an unknown id.
    bool RemoveSource(std::uint32_t id);
    void ClearSources();
    int SourceCount() const { return static_cast<int>(sources.size()); }

    // Builds the changed tiles now and swaps them in before returning; cancels a pending Rebuild.
    void Build();
    // Requests a rebuild completing on frame Time::FrameCount() + settings.rebuildFrames (see the top
    // of this header). The sources are taken as they are at the request; a second request in the same
    // frame joins the first with the sources as they are then. A request made while a rebuild is
    // under way starts when that one is swapped in (taking the sources as they are then), so it
    // completes rebuildFrames later; further requests in the meantime merge into it.
    void Rebuild();
    // Removes this surface's data from the world's mesh and cancels its pending rebuild.
    void RemoveData();

    // True while this surface's data is the world's navigation mesh.
    bool HasData() const;
    bool IsRebuilding() const;
    // The frame on which the pending rebuild is swapped in; 0 when none is pending. A rebuild queued
    // behind another reports that one's frame until it starts.
    std::uint64_t RebuildCompletionFrame() const;
    const NavigationBuildResult& LastBuild() const { return lastBuild; }

protected:
    void OnDisable() override;

private:
    friend class detail::NavigationWorld;

    struct Source
    {
        std::uint32_t id = 0;
        NavigationArea area = NavigationArea::Walkable;
        std::vector<Vector3> corners;  // a box's eight corners, or empty
        std::vector<Vector3> vertices; // a triangle set
        std::vector<int> indices;
    };

    // Appends this surface's sources, then the world's NavigationSource components, to `geometry`.
    void CollectGeometry(detail::NavigationGeometry& geometry) const;

    std::vector<Source> sources;
    std::uint32_t nextSourceId = 1;
    NavigationBuildResult lastBuild;
};

} // namespace engine
