/*
 * Plans, runs and swaps in rebuilds of the navigation mesh for one owning surface, and finds
 * nearest points on the result. StartJob collects geometry and picks the tiles that need work,
 * BuildTiles makes their data while the old mesh stays in use, and SwapIn replaces them all in one
 * call. Build does this at once; RequestRebuild leaves it to AdvanceJob, called with the frame
 * number, which spreads the work and then starts the one queued request. builtTiles remembers each
 * tile's digest for the next plan. SwapIn and RemoveData finish with AfterMeshChange, which brings
 * the crowd's agents in line.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldShared.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>

namespace engine::detail
{

// ---------------------------------------------------------------------------------------------
// Surfaces and rebuilds

bool NavigationWorld::HasSurface() const
{
    // RemoveData resets the owner but keeps navMesh, so an existing mesh alone does not mean there
    // is a surface.
    return navMesh && owner.Get() != nullptr;
}

bool NavigationWorld::HasData(const NavigationSurface& surface) const
{
    return owner.Get() == &surface;
}

bool NavigationWorld::IsRebuilding(const NavigationSurface& surface) const
{
    return (job.active && job.surface.Get() == &surface) || queued.Get() == &surface;
}

std::uint64_t NavigationWorld::RebuildCompletionFrame(const NavigationSurface& surface) const
{
    return IsRebuilding(surface) && job.active ? job.completionFrame : 0;
}

void NavigationWorld::Build(NavigationSurface& surface)
{
    // Drops the running job and the queued request, whichever surface they are for. CancelJob must
    // come before StartJob, which clears the plan without freeing the tile data built so far.
    CancelJob();
    queued.Reset();
    StartJob(surface, Time::FrameCount());
    BuildTiles(job.tilesToBuild);
    SwapIn();
}

void NavigationWorld::RequestRebuild(NavigationSurface& surface)
{
    // Zero or fewer frames means the rebuild is finished before this call returns.
    if (surface.settings.rebuildFrames <= 0)
    {
        Build(surface);
        return;
    }
    const std::uint64_t frame = Time::FrameCount();
    if (job.active)
    {
        // A second request in the frame of the first, before any work: the same rebuild with the
        // sources as they are now.
        if (job.surface.Get() == &surface && job.requestFrame == frame && job.tilesBuilt == 0)
        {
            CancelJob();
            StartJob(surface, frame);
        }
        else
        {
            // There is room for one waiting request: a later one replaces it, also when it names
            // another surface. Its geometry is collected only when its job starts.
            queued = &surface;
        }
        return;
    }
    StartJob(surface, frame);
}

void NavigationWorld::RemoveData(const NavigationSurface& surface)
{
    // The job and the queue are dealt with before the owner check, because a surface can have a
    // rebuild under way without owning the present mesh.
    if (job.active && job.surface.Get() == &surface)
    {
        CancelJob();
    }
    if (queued.Get() == &surface)
    {
        queued.Reset();
    }
    if (owner.Get() != &surface)
    {
        return;
    }
    // The tiles go before AfterMeshChange runs, so that agents find no polygon there and leave the
    // crowd.
    RemoveAllTiles();
    owner.Reset();
    ++meshVersion;
    AfterMeshChange();
}

void NavigationWorld::StartJob(NavigationSurface& surface, std::uint64_t frame)
{
    job.active = true;
    job.surface = &surface;
    job.settings = surface.settings;
    job.requestFrame = frame;
    // With rebuildFrames 4, a request in frame 100 is swapped in at frame 104.
    job.completionFrame = frame + static_cast<std::uint64_t>(std::max(surface.settings.rebuildFrames, 0));
    job.firstWorkFrame = 0;
    job.geometry.Clear();
    // Collected once per job: every tile is built from this collection, however many frames the
    // work takes.
    surface.CollectGeometry(job.geometry);
    job.builder = std::make_unique<NavigationTileBuilder>(job.settings);
    job.tiles.clear();
    job.tilesToBuild = 0;
    job.tilesBuilt = 0;
    job.nextTile = 0;
    job.tilesKept = 0;

    // Another surface's data, or a mesh of another shape, is replaced as a whole.
    const bool replaceAll = owner.Get() != &surface || !navMesh || job.builder->Shape() != meshShape;
    job.builder->TouchedTiles(job.geometry, touchedScratch);
    for (NavigationTileKey key : touchedScratch)
    {
        // An equal digest means the tile would come out the same, so it is kept, unless the whole
        // mesh is being replaced.
        std::uint64_t digest = job.builder->TileDigest(job.geometry, key);
        const BuiltTile* built = FindBuilt(key);
        if (!replaceAll && built && built->digest == digest)
        {
            ++job.tilesKept;
            continue;
        }
        job.tiles.push_back({key, digest, true, {}});
        ++job.tilesToBuild;
    }
    // Tiles built earlier that the geometry no longer touches are planned as removals, which do
    // not count in tilesToBuild. The binary search needs touchedScratch ordered by z, then x.
    for (const BuiltTile& built : builtTiles)
    {
        if (!std::binary_search(touchedScratch.begin(), touchedScratch.end(), built.key,
                                [](NavigationTileKey a, NavigationTileKey b)
                                { return a.z < b.z || (a.z == b.z && a.x < b.x); }))
        {
            job.tiles.push_back({built.key, 0, false, {}});
        }
    }
}

void NavigationWorld::AdvanceJob(std::uint64_t frame)
{
    if (!job.active)
    {
        return;
    }
    if (!job.surface)
    {
        // The surface is gone; control still reaches the queue below, so a waiting request is not
        // lost.
        CancelJob();
    }
    else if (frame >= job.completionFrame)
    {
        // Builds whatever is left, so the swap comes on time even if earlier steps were missed.
        BuildTiles(job.tilesToBuild);
        SwapIn();
    }
    else
    {
        // Even shares over the steps from the first one that sees the request to the swap, so that a
        // request made after this frame's step (in LateUpdate, between frames) is spread as well.
        if (job.firstWorkFrame == 0)
        {
            job.firstWorkFrame = frame;
        }
        const std::uint64_t frames = job.completionFrame - job.firstWorkFrame + 1;
        const std::uint64_t done = frame - job.firstWorkFrame + 1;
        // The running total due by this step, rounded up. With 10 tiles, first work in frame 101
        // and the swap in 104, frames is 4 and the totals are 3, 5 and 8; frame 104 builds the
        // last 2.
        const std::uint64_t share =
            (static_cast<std::uint64_t>(job.tilesToBuild) * done + frames - 1) / frames;
        BuildTiles(
            static_cast<int>(std::min<std::uint64_t>(share, static_cast<std::uint64_t>(job.tilesToBuild))));
        return;
    }
    if (NavigationSurface* next = queued.Get())
    {
        // Emptied before the recursive call, which gives the new job its first share in this same
        // frame and then finds nothing more waiting.
        queued.Reset();
        StartJob(*next, frame);
        AdvanceJob(frame);
    }
}

// upTo is a total since the job began, not a batch size: 5 after 3 builds two more. Removals are
// passed over without counting.
void NavigationWorld::BuildTiles(int upTo)
{
    while (job.tilesBuilt < upTo && job.nextTile < job.tiles.size())
    {
        PlannedTile& tile = job.tiles[job.nextTile++];
        if (tile.build)
        {
            tile.data = job.builder->Build(job.geometry, tile.key);
            ++job.tilesBuilt;
        }
    }
}

void NavigationWorld::SwapIn()
{
    NavigationSurface* surface = job.surface.Get();
    // Without a surface or a usable mesh the plan is dropped and its tile data freed.
    if (!surface || !EnsureMesh(*job.builder))
    {
        CancelJob();
        return;
    }
    if (owner.Get() != surface)
    {
        // The previous surface's tiles outside the new one's reach are in the plan as removals;
        // its other tiles are rebuilt below.
        owner = surface;
    }
    NavigationBuildResult result;
    result.tilesKept = job.tilesKept;
    for (PlannedTile& tile : job.tiles)
    {
        // The old tile has to go first: Detour refuses to add a tile where one already stands.
        if (dtTileRef old = navMesh->getTileRefAt(tile.key.x, tile.key.z, 0))
        {
            navMesh->removeTile(old, nullptr, nullptr);
        }
        auto found = std::find_if(builtTiles.begin(), builtTiles.end(),
                                  [&](const BuiltTile& built) { return built.key == tile.key; });
        if (!tile.build)
        {
            if (found != builtTiles.end())
            {
                builtTiles.erase(found);
            }
            ++result.tilesRemoved;
            continue;
        }
        bool added = false;
        if (tile.data.data)
        {
            // DT_TILE_FREE_DATA hands the memory to the mesh, but only if addTile succeeds; after
            // a failure it is still ours to free.
            if (dtStatusFailed(
                    navMesh->addTile(tile.data.data, tile.data.size, DT_TILE_FREE_DATA, 0, nullptr)))
            {
                Log::Warning("navigation", "tile ({}, {}) did not fit the navigation mesh; it is left out",
                             tile.key.x, tile.key.z);
                dtFree(tile.data.data);
            }
            else
            {
                added = true;
            }
            // Cleared in both cases, since the plan no longer owns the memory and CancelJob would
            // free it again.
            tile.data = {};
        }
        added ? ++result.tilesBuilt : ++result.tilesRemoved;
        // Recorded even when the build gave no tile, so that an unchanged empty tile matches its
        // digest next time and is not built again.
        BuiltTile entry{tile.key, tile.digest, added};
        if (found != builtTiles.end())
        {
            *found = entry;
        }
        else
        {
            // Keeps the list ordered by z, then x, as lower_bound requires: x 5, z 1 comes before
            // x 0, z 2.
            auto at = std::lower_bound(builtTiles.begin(), builtTiles.end(), tile.key,
                                       [](const BuiltTile& a, NavigationTileKey key)
                                       { return a.key.z < key.z || (a.key.z == key.z && a.key.x < key.x); });
            builtTiles.insert(at, entry);
        }
    }
    // Counts kept tiles too, but not entries recorded without a tile.
    result.tileCount = static_cast<int>(std::count_if(builtTiles.begin(), builtTiles.end(),
                                                      [](const BuiltTile& built) { return built.hasTile; }));
    surface->lastBuild = result;
    // Nothing is left to free here: the loop has handed over or freed each tile's data.
    job.tiles.clear();
    job.active = false;
    job.surface.Reset();
    ++meshVersion;
    AfterMeshChange();
}

// Frees the data of tiles built but not swapped in. The mesh, builtTiles and the queued request
// stay as they are.
void NavigationWorld::CancelJob()
{
    for (PlannedTile& tile : job.tiles)
    {
        if (tile.data.data)
        {
            dtFree(tile.data.data);
            tile.data = {};
        }
    }
    job.tiles.clear();
    job.active = false;
    job.surface.Reset();
}

void NavigationWorld::RemoveAllTiles()
{
    if (navMesh)
    {
        for (const BuiltTile& built : builtTiles)
        {
            // The reference is 0 for entries recorded without a tile.
            if (dtTileRef ref = navMesh->getTileRefAt(built.key.x, built.key.z, 0))
            {
                navMesh->removeTile(ref, nullptr, nullptr);
            }
        }
    }
    builtTiles.clear();
}

// The pointer leads into builtTiles and holds only until that list changes.
const NavigationWorld::BuiltTile* NavigationWorld::FindBuilt(NavigationTileKey key) const
{
    auto found = std::find_if(builtTiles.begin(), builtTiles.end(),
                              [&](const BuiltTile& built) { return built.key == key; });
    return found != builtTiles.end() ? &*found : nullptr;
}

void NavigationWorld::AfterMeshChange()
{
    if (!crowd)
    {
        return;
    }
    for (const ObjectRef<NavMeshAgent>& ref : agents)
    {
        NavMeshAgent* agent = ref.Get();
        if (!agent || agent->crowdIndex < 0)
        {
            continue;
        }
        const dtCrowdAgent* crowdAgent = crowd->getAgent(agent->crowdIndex);
        // Removing a tile changes the salt in its references, so a polygon of a replaced tile is
        // invalid even if the new tile has the same shape.
        if (!navMesh->isValidPolyRef(crowdAgent->corridor.getFirstPoly()))
        {
            // The crowd finds the polygon again within its own placement box at its next update; an
            // agent it would not find goes off the surface now, so that IsOnSurface is right at once,
            // also while the time scale is 0 and the crowd does not update.
            std::uint32_t polygon = 0;
            Vector3 nearest;
            if (!FindNearest(ToVector(crowdAgent->npos), crowd->getQueryHalfExtents(), polygon, nearest))
            {
                LeaveCrowd(*agent);
                continue;
            }
        }
        // Plan again from the kept destination where the old plan may no longer hold: its end lay on a
        // replaced tile, it failed, or it stopped short (the new mesh may reach further).
        if (agent->hasDestination && (agent->destinationOffSurface || agent->destinationMoved ||
                                      !navMesh->isValidPolyRef(crowdAgent->targetRef) ||
                                      crowdAgent->targetState == DT_CROWDAGENT_TARGET_NONE ||
                                      crowdAgent->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                                      crowdAgent->corridor.getLastPoly() != crowdAgent->targetRef))
        {
            agent->destinationDirty = true;
        }
    }
}

bool NavigationWorld::SamplePosition(Vector3 point, Vector3 halfExtents, Vector3& onSurface) const
{
    if (!HasSurface())
    {
        return false;
    }
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    std::uint32_t polygon = 0;
    return FindNearest(point, extents, polygon, onSurface);
}

// On failure polygon is 0 and nearest is left untouched.
bool NavigationWorld::FindNearest(Vector3 point, const float* halfExtents, std::uint32_t& polygon,
                                  Vector3& nearest) const
{
    polygon = 0;
    if (!query)
    {
        return false;
    }
    const float center[3] = {point.x, point.y, point.z};
    float found[3] = {point.x, point.y, point.z};
    // Detour reports success with polygon 0 when the box holds nothing, so the status alone is not
    // enough.
    if (dtStatusFailed(query->findNearestPoly(center, halfExtents, filter.get(), &polygon, found)) ||
        polygon == 0)
    {
        polygon = 0;
        return false;
    }
    // Detour answers with the nearest polygon whose (coarsely quantised) bounds touch the box; the
    // point itself must lie in the box.
    if (std::fabs(found[0] - point.x) > halfExtents[0] || std::fabs(found[1] - point.y) > halfExtents[1] ||
        std::fabs(found[2] - point.z) > halfExtents[2])
    {
        // With a half extent of 0.5 in y, a point at height 2 rejects a find at 2.8.
        polygon = 0;
        return false;
    }
    nearest = ToVector(found);
    return true;
}

} // namespace engine::detail
