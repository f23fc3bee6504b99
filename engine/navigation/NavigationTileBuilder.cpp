/*
 * Turns source geometry into Detour tiles, one square of a fixed grid at a time.
 * NavigationGeometry reduces boxes and triangle sets to loose world-space triangles, plus a ground
 * outline for each obstacle. From these, TouchedTiles lists the tiles that may hold ground,
 * TileDigest sums up a tile's input so that an unchanged one can be recognised, and Build runs the
 * Recast stages for one tile. TileDigest and Build select geometry by the same expanded bounds,
 * and must go on doing so, or a changed tile could pass for an unchanged one. Build reuses scratch
 * lists that outlive the call, so one builder cannot run two builds at once.
 */
#include "engine/navigation/NavigationTileBuilder.h"

#include "engine/core/Log.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace engine::detail
{

namespace
{

// Recast reports failures through its context; ours passes them to the game's log.
class RecastLog final : public rcContext
{
public:
    // Logging is on, Recast's stage timers are off.
    RecastLog() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override
    {
        // Progress messages are dropped; warnings and errors both reach the log as warnings.
        if (category != RC_LOG_PROGRESS)
        {
            Log::Warning("navigation", "Recast: {}",
                         std::string_view(message, static_cast<std::size_t>(length)));
        }
    }
};

// Recast's objects come from its own rcAlloc functions and must go back through the matching
// rcFree, not delete. The pointer type picks the overload, so every early return in Build releases
// what it holds.
struct RecastDeleter
{
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The polygon flag every walkable polygon carries: Detour's default query filter admits a polygon
// only when one of its flags is set.
constexpr unsigned short WalkableFlag = 1;
// Ground keeps area id 0; Recast's RC_WALKABLE_AREA (63) is only its marker during the build.
constexpr unsigned char GroundArea = 0;

// A 64-bit FNV-1a hash over raw bytes. It depends on order, and tells apart floats that compare
// equal but differ in bits, such as 0.0f and -0.0f.
class Digest
{
public:
    void Add(const void* bytes, std::size_t count)
    {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < count; ++i)
        {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    void Add(float v) { Add(&v, sizeof v); }
    void Add(int v) { Add(&v, sizeof v); }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 14695981039346656037ull;
};

// `area` is {min x, min z, max x, max z}, as ExpandedBounds fills it. Height is ignored, and
// bounds that merely touch count as overlapping.
bool OverlapsGround(const NavigationGeometry::Bounds& bounds, const float area[4])
{
    return bounds.min.x <= area[2] && bounds.max.x >= area[0] && bounds.min.z <= area[3] &&
           bounds.max.z >= area[1];
}

NavigationGeometry::Bounds BoundsOf(std::span<const Vector3> points)
{
    // The first point seeds both ends, so callers must pass at least one.
    NavigationGeometry::Bounds bounds{points[0], points[0]};
    for (Vector3 p : points)
    {
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
    }
    return bounds;
}

// Twice the signed area of o, a, b on the x-z plane: positive when the path turns from +x toward
// +z, zero when the three lie on a line. With o (0, 0), a (1, 0), b (0, 1) it is 1.
float Cross2(Vector3 o, Vector3 a, Vector3 b)
{
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex outline of the points on the ground plane (monotone chain), counter-clockwise seen from above.
std::vector<Vector3> GroundHull(std::span<const Vector3> points)
{
    std::vector<Vector3> sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end(),
              [](Vector3 a, Vector3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // A box's top and bottom corners fall on the same ground points; the chain needs them once.
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](Vector3 a, Vector3 b) { return a.x == b.x && a.z == b.z; }),
                 sorted.end());
    // Fewer than three distinct points enclose nothing; AddFootprint drops such an outline.
    if (sorted.size() < 3)
    {
        return sorted;
    }
    // Two chains of at most one entry per point each, so twice the point count is enough room.
    std::vector<Vector3> hull(sorted.size() * 2);
    std::size_t count = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        // The test includes zero, so points in the middle of a straight side are popped too and
        // only true corners remain.
        while (count >= 2 && Cross2(hull[count - 2], hull[count - 1], sorted[i]) <= 0.0f)
        {
            --count;
        }
        hull[count++] = sorted[i];
    }
    // The way back starts at the last point but one, since the last already ends the first chain.
    // `lower` keeps the pops from eating into that first chain.
    for (std::size_t i = sorted.size() - 1, lower = count + 1; i-- > 0;)
    {
        while (count >= lower && Cross2(hull[count - 2], hull[count - 1], sorted[i]) <= 0.0f)
        {
            --count;
        }
        hull[count++] = sorted[i];
    }
    // The second chain ends on the starting point again, so the last entry is dropped: a square
    // leaves 5 entries and returns 4.
    hull.resize(count > 1 ? count - 1 : count);
    return hull;
}

// Rounds up, so that a size in cells is not smaller than the size asked for: 0.5 / 0.25 gives 2
// cells, 0.6 / 0.25 gives 3.
int CellsAtLeast(float worldUnits, float cell)
{
    return static_cast<int>(std::ceil(worldUnits / cell));
}

} // namespace

// The triangle lists run in parallel (per triangle nine floats, three indices, one flag, one
// bounds), so they must be emptied together.
void NavigationGeometry::Clear()
{
    vertices.clear();
    triangles.clear();
    walkable.clear();
    triangleBounds.clear();
    footprints.clear();
}

void NavigationGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, bool mayBeGround)
{
    // `vertices` holds floats, three to a vertex. Triangles share no vertices: the second one
    // finds 9 floats, starts at 9 / 3 = 3 and gets indices 3, 4, 5.
    int first = static_cast<int>(vertices.size() / 3);
    for (Vector3 p : {a, b, c})
    {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    triangles.insert(triangles.end(), {first, first + 1, first + 2});
    walkable.push_back(mayBeGround ? 1 : 0);
    const std::array<Vector3, 3> corners{a, b, c};
    triangleBounds.push_back(BoundsOf(corners));
}

void NavigationGeometry::AddFootprint(std::span<const Vector3> corners)
{
    Footprint footprint;
    Bounds bounds = BoundsOf(corners);
    footprint.minY = bounds.min.y;
    footprint.maxY = bounds.max.y;
    footprint.bounds = bounds;
    for (Vector3 p : GroundHull(corners))
    {
        // The outline is flattened to the lowest corner's height, so these points carry minY into
        // the tile digest as well.
        footprint.points.insert(footprint.points.end(), {p.x, bounds.min.y, p.z});
    }
    // Nine floats are three points, the least that encloses an area. Corners that all lie on one
    // line on the ground leave two points and cut nothing.
    if (footprint.points.size() >= 9)
    {
        footprints.push_back(std::move(footprint));
    }
}

void NavigationGeometry::AddBox(std::span<const Vector3> corners, NavigationArea area)
{
    // Corner i lies on the + side of axis k when bit k of i is set (x, y, z).
    static constexpr int Faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Corners 1, 2 and 4 each differ from corner 0 in a single bit, so these are the box's x, y
    // and z edges, whatever its rotation or scale.
    const Vector3 edges[3] = {corners[1] - corners[0], corners[2] - corners[0], corners[4] - corners[0]};
    for (int face = 0; face < 6; ++face)
    {
        int axis = face / 2;
        // Faces come in pairs per axis, the - side first. Face 3 is axis 1, side +1: for an
        // upright box, z edge × x edge points up, as its top should.
        float side = face % 2 == 0 ? -1.0f : 1.0f;
        // Outward from the two other box edges, so that a flat box (a quad) still knows its up face.
        Vector3 outward = Vector3::Cross(edges[(axis + 1) % 3], edges[(axis + 2) % 3]) * side;
        if (Vector3::Dot(outward, edges[axis]) * side < 0.0f)
        {
            outward = -outward; // a mirrored box (negative scale)
        }
        Vector3 a = corners[static_cast<std::size_t>(Faces[face][0])];
        Vector3 b = corners[static_cast<std::size_t>(Faces[face][1])];
        Vector3 c = corners[static_cast<std::size_t>(Faces[face][2])];
        Vector3 d = corners[static_cast<std::size_t>(Faces[face][3])];
        // Swapping b and d reverses the winding but keeps the a-c diagonal that both triangles
        // share. Build reads up and down from the winding, so a wrong one would lose the ground.
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.0f)
        {
            std::swap(b, d);
        }
        // All six faces of a walkable box get the flag; the slope test in Build later picks the
        // ones that point up. An obstacle's faces are still added, so they are rasterised as solid
        // but never start out as ground.
        bool mayBeGround = area == NavigationArea::Walkable;
        AddTriangle(a, b, c, mayBeGround);
        AddTriangle(a, c, d, mayBeGround);
    }
    if (area == NavigationArea::Obstacle)
    {
        AddFootprint(corners);
    }
}

void NavigationGeometry::AddTriangles(std::span<const Vector3> points, std::span<const int> indices,
                                      NavigationArea area)
{
    const int count = static_cast<int>(points.size());
    bool any = false;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        // One bad index costs only its own triangle; the rest of the set is still added.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count)
        {
            Log::Warning("navigation", "triangle {} names a vertex outside the {} given; it is left out",
                         i / 3, count);
            continue;
        }
        AddTriangle(points[static_cast<std::size_t>(ia)], points[static_cast<std::size_t>(ib)],
                    points[static_cast<std::size_t>(ic)], area == NavigationArea::Walkable);
        any = true;
    }
    // The outline spans the whole vertex list, whether a triangle uses a vertex or not. `any` also
    // guarantees that the list is not empty, which BoundsOf needs.
    if (any && area == NavigationArea::Obstacle)
    {
        AddFootprint(points);
    }
}

NavigationTileBuilder::NavigationTileBuilder(const NavigationSurfaceSettings& authored) : settings(authored)
{
    // Recast's limits; a bad authored value falls back to something that still builds.
    settings.cellSize = settings.cellSize > 0.0f ? settings.cellSize : 0.25f;
    settings.cellHeight = settings.cellHeight > 0.0f ? settings.cellHeight : 0.1f;
    settings.tileSize = std::max(settings.tileSize, 16);
    // Stopping at 89 degrees keeps the cosine in Build above zero, so a vertical face, whose
    // normal has y = 0, cannot pass as ground.
    settings.agentMaxSlope = Mathf::Clamp(settings.agentMaxSlope, 0.0f, 89.0f);
    tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    // Each tile is voxelised with a margin of the agent radius plus 3 cells, so that erosion and
    // regions near its edge see the neighbours' geometry. With the defaults that is 2 + 3 = 5
    // cells, or 1.25 units.
    borderCells = std::max(CellsAtLeast(settings.agentRadius, settings.cellSize), 0) + 3;
}

NavigationMeshShape NavigationTileBuilder::Shape() const
{
    return {tileWidth, settings.maxTiles, settings.maxPolygonsPerTile};
}

Vector3 NavigationTileBuilder::GridOrigin() const
{
    // Half a tile back, so that tile (0, 0) is centred on the world origin: with the default 16
    // units it runs from -8 to 8.
    return {-0.5f * tileWidth, 0.0f, -0.5f * tileWidth};
}

// The tile's square plus the border on every side. With the defaults, tile (1, 0) covers x from 8
// - 1.25 = 6.75 to 24 + 1.25 = 25.25.
void NavigationTileBuilder::ExpandedBounds(NavigationTileKey key, float out[4]) const
{
    Vector3 origin = GridOrigin();
    float border = static_cast<float>(borderCells) * settings.cellSize;
    out[0] = origin.x + static_cast<float>(key.x) * tileWidth - border;
    out[1] = origin.z + static_cast<float>(key.z) * tileWidth - border;
    out[2] = origin.x + static_cast<float>(key.x + 1) * tileWidth + border;
    out[3] = origin.z + static_cast<float>(key.z + 1) * tileWidth + border;
}

void NavigationTileBuilder::TouchedTiles(const NavigationGeometry& geometry,
                                         std::vector<NavigationTileKey>& out) const
{
    out.clear();
    Vector3 origin = GridOrigin();
    float border = static_cast<float>(borderCells) * settings.cellSize;
    auto cover = [&](const NavigationGeometry::Bounds& bounds)
    {
        // floor, not a plain cast, because a cast rounds negative values toward zero. Ground from
        // x = -8 to 8 gives (-8 - 1.25 + 8) / 16 = -0.08, which must be column -1, and 17.25 / 16
        // = 1.08, column 1. The outer columns are reached by their border only and may come out
        // empty in Build.
        int x0 = static_cast<int>(std::floor((bounds.min.x - border - origin.x) / tileWidth));
        int x1 = static_cast<int>(std::floor((bounds.max.x + border - origin.x) / tileWidth));
        int z0 = static_cast<int>(std::floor((bounds.min.z - border - origin.z) / tileWidth));
        int z1 = static_cast<int>(std::floor((bounds.max.z + border - origin.z) / tileWidth));
        for (int z = z0; z <= z1; ++z)
        {
            for (int x = x0; x <= x1; ++x)
            {
                out.push_back({x, z});
            }
        }
    };
    for (std::size_t t = 0; t < geometry.triangleBounds.size(); ++t)
    {
        // Obstacles alone make no ground, so they bring in no tiles; they only alter tiles that
        // walkable triangles touch.
        if (geometry.walkable[t])
        {
            cover(geometry.triangleBounds[t]);
        }
    }
    // Tiles sorted by z, then x: the order tiles are built and swapped in.
    std::sort(out.begin(), out.end(),
              [](NavigationTileKey a, NavigationTileKey b)
              { return a.z < b.z || (a.z == b.z && a.x < b.x); });
    // unique removes only neighbouring duplicates, so it depends on the sort above.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::uint64_t NavigationTileBuilder::TileDigest(const NavigationGeometry& geometry,
                                                NavigationTileKey key) const
{
    Digest digest;
    digest.Add(key.x);
    digest.Add(key.z);
    // These settings shape the mesh, so changing one changes the digest of every tile.
    for (float v : {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb,
                    settings.agentMaxSlope, settings.cellSize, settings.cellHeight, settings.minRegionArea,
                    settings.mergeRegionArea, settings.maxEdgeLength, settings.maxSimplificationError,
                    settings.detailSampleDistance, settings.detailSampleMaxError})
    {
        digest.Add(v);
    }
    digest.Add(settings.tileSize);
    float area[4];
    ExpandedBounds(key, area);
    for (std::size_t t = 0; t < geometry.triangleBounds.size(); ++t)
    {
        // The border is included, so a change just outside the tile's own square also alters its
        // digest, as it can alter the tile's edge.
        if (OverlapsGround(geometry.triangleBounds[t], area))
        {
            for (int corner = 0; corner < 3; ++corner)
            {
                const float* p =
                    &geometry.vertices[static_cast<std::size_t>(geometry.triangles[t * 3 + corner]) * 3];
                digest.Add(p, sizeof(float) * 3);
            }
            digest.Add(static_cast<int>(geometry.walkable[t]));
        }
    }
    for (const NavigationGeometry::Footprint& footprint : geometry.footprints)
    {
        if (OverlapsGround(footprint.bounds, area))
        {
            // The points already contain minY as their y; maxY appears nowhere else and is added
            // separately.
            digest.Add(footprint.points.data(), footprint.points.size() * sizeof(float));
            digest.Add(footprint.maxY);
        }
    }
    return digest.Value();
}

NavigationTileData NavigationTileBuilder::Build(const NavigationGeometry& geometry, NavigationTileKey key)
{
    float area[4];
    ExpandedBounds(key, area);
    tileTriangles.clear();
    tileAreas.clear();
    // A unit normal's y is the cosine of the face's slope. At 45 degrees the limit is about 0.707:
    // a flat face (1.0) passes, a 60 degree one (0.5) does not, and a face pointing down is
    // negative.
    const float slopeLimit = std::cos(settings.agentMaxSlope * Mathf::Deg2Rad);
    float minY = std::numeric_limits<float>::max();
    float maxY = std::numeric_limits<float>::lowest();
    bool anyGround = false;
    for (std::size_t t = 0; t < geometry.triangleBounds.size(); ++t)
    {
        if (!OverlapsGround(geometry.triangleBounds[t], area))
        {
            continue;
        }
        const int* corners = &geometry.triangles[t * 3];
        // The indices still refer to the whole geometry's vertices, which is why the full vertex
        // list goes to the rasteriser below.
        tileTriangles.insert(tileTriangles.end(), corners, corners + 3);
        unsigned char areaId = RC_NULL_AREA;
        if (geometry.walkable[t])
        {
            auto at = [&](int i)
            {
                const float* p = &geometry.vertices[static_cast<std::size_t>(corners[i]) * 3];
                return Vector3{p[0], p[1], p[2]};
            };
            Vector3 normal = Vector3::Cross(at(1) - at(0), at(2) - at(0)).Normalized();
            if (normal.y > slopeLimit)
            {
                areaId = RC_WALKABLE_AREA;
                anyGround = true;
            }
        }
        tileAreas.push_back(areaId);
        minY = std::min(minY, geometry.triangleBounds[t].min.y);
        maxY = std::max(maxY, geometry.triangleBounds[t].max.y);
    }
    // Without a single ground triangle no polygon can result, so the costly stages are skipped. An
    // empty result stands for this case and for failures alike.
    if (!anyGround)
    {
        return {};
    }

    const float cellSize = settings.cellSize;
    const float cellHeight = settings.cellHeight;
    rcConfig config{};
    config.cs = cellSize;
    config.ch = cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so that voxels do not admit more than the
    // agent can do: the defaults give 20 cells of height, 4 of climb and 2 of radius.
    config.walkableHeight = std::max(CellsAtLeast(settings.agentHeight, cellHeight), 3);
    config.walkableClimb = std::max(static_cast<int>(std::floor(settings.agentMaxClimb / cellHeight)), 0);
    config.walkableRadius = std::max(CellsAtLeast(settings.agentRadius, cellSize), 0);
    config.maxEdgeLen = std::max(static_cast<int>(settings.maxEdgeLength / cellSize), 0);
    config.maxSimplificationError = std::max(settings.maxSimplificationError, 0.0f);
    // Areas are counted in cells: 2 square units / (0.25 × 0.25) = 32 cells, and 12 square units
    // make 192.
    config.minRegionArea = std::max(static_cast<int>(settings.minRegionArea / (cellSize * cellSize)), 0);
    config.mergeRegionArea = std::max(static_cast<int>(settings.mergeRegionArea / (cellSize * cellSize)), 0);
    // Detour refuses tiles whose polygons have more corners than this.
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = settings.tileSize;
    config.borderSize = borderCells;
    config.width = config.tileSize + config.borderSize * 2;
    config.height = config.width;
    // Below 0.9 the spacing becomes 0, which turns the extra height samples off.
    config.detailSampleDist = settings.detailSampleDistance < 0.9f ? 0.0f : settings.detailSampleDistance;
    config.detailSampleMaxError = std::max(settings.detailSampleMaxError, 0.0f);
    config.bmin[0] = area[0];
    config.bmin[2] = area[1];
    config.bmax[0] = area[2];
    config.bmax[2] = area[3];
    // Heights snap to a grid shared by all tiles, so that neighbours agree on the height of their seam.
    config.bmin[1] = (std::floor(minY / cellHeight) - 1.0f) * cellHeight;
    // One spare cell is left below and above: geometry from y = 0 to 0.25 with cells of 0.1 gives
    // a field from -0.1 to 0.4.
    config.bmax[1] = (std::ceil(maxY / cellHeight) + 1.0f) * cellHeight;

    RecastLog context;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, cellSize, cellHeight))
    {
        return {};
    }
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(tileAreas.size());
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, tileTriangles.data(),
                              tileAreas.data(), triangleCount, *solid, config.walkableClimb))
    {
        return {};
    }
    // This filter can make a span walkable when it lies within climb of walkable ground below it.
    // The two after it only take ground away, so it has to run first or it could undo their work.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
    {
        return {};
    }
    // The compact field replaces the solid one, whose memory is released before the remaining
    // stages.
    solid.reset();
    // A solid box is hollow to the rasteriser: without the cut, the ground inside a tall wreck would
    // stay walkable as an island under its roof.
    const float climb = static_cast<float>(config.walkableClimb) * cellHeight;
    // The cut starts one climb below the outline, so a box hanging slightly above the road still
    // removes the road beneath it: from y = 0.2 with a climb of 0.4, it reaches down to -0.2. It
    // also takes out low obstacle tops that the first filter made walkable.
    for (const NavigationGeometry::Footprint& footprint : geometry.footprints)
    {
        if (OverlapsGround(footprint.bounds, area))
        {
            rcMarkConvexPolyArea(&context, footprint.points.data(),
                                 static_cast<int>(footprint.points.size() / 3), footprint.minY - climb,
                                 footprint.maxY, RC_NULL_AREA, *compact);
        }
    }
    // Erosion must follow the cut, or agents would not keep their radius from obstacles. The
    // regions are grown from the distance field, so that comes before them.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea))
    {
        return {};
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
    {
        return {};
    }
    // Erosion and the minimum region size may leave nothing; that is an ordinary empty tile, so
    // nothing is logged.
    if (contours->nconts == 0)
    {
        return {};
    }
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
    {
        return {};
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, so it has to live until here.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
    {
        return {};
    }
    if (polygons->npolys == 0)
    {
        return {};
    }
    // The same limit is reported by Shape(). A tile over it is dropped whole rather than cut down;
    // exactly the limit still fits.
    if (polygons->npolys > settings.maxPolygonsPerTile)
    {
        Log::Warning("navigation",
                     "tile ({}, {}) has {} polygons, more than the {} a tile holds; it is left out", key.x,
                     key.z, polygons->npolys, settings.maxPolygonsPerTile);
        return {};
    }
    for (int i = 0; i < polygons->npolys; ++i)
    {
        if (polygons->areas[i] == RC_WALKABLE_AREA)
        {
            polygons->areas[i] = GroundArea;
        }
        polygons->flags[i] = WalkableFlag;
    }

    dtNavMeshCreateParams params;
    // Zeroing leaves the off-mesh connection fields empty, so the tile has no such links.
    std::memset(&params, 0, sizeof params);
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in world units, unlike the cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.tileX = key.x;
    // Detour's tile y is the second ground axis, which is z here.
    params.tileY = key.z;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds: tile (0, 0) starts at x = -8 here,
    // while config.bmin starts at -9.25.
    std::memcpy(params.bmin, polygons->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, polygons->bmax, sizeof params.bmax);
    params.cs = cellSize;
    params.ch = cellHeight;
    params.buildBvTree = true;

    NavigationTileData tile;
    // On success the data comes from Detour's allocator, so it must be released with dtFree or by
    // a mesh that was given ownership.
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size))
    {
        Log::Warning("navigation", "tile ({}, {}) could not be turned into Detour data", key.x, key.z);
        return {};
    }
    return tile;
}

} // namespace engine::detail
