#include "engine/navigation/NavigationWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSource.h"
#include "engine/navigation/NavigationSurface.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::detail
{

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>,
              "Detour must be built with 32-bit polygon references");

namespace
{

constexpr int MaxStraightPathPoints = 256;
// Detour's query only needs search nodes for path searches; ours does nearest-polygon and
// straight-path queries, which need none.
constexpr int QueryNodes = 64;
// Below this horizontal speed (wu/s) the direction of motion is noise, and the body keeps its facing.
constexpr float TurnSpeedThreshold = 0.01f;
// Braking plans with a little less than the full acceleration, so that the velocity limit of the
// crowd never binds and the agent halts on its stopping distance instead of a little past it.
constexpr float BrakingShare = 0.9f;
// A destination whose nearest surface point lies farther than this across the ground is off the surface.
constexpr float DestinationTolerance = 0.05f;

Vector3 ToVector(const float* p)
{
    return {p[0], p[1], p[2]};
}

float DeltaAngle(float from, float to)
{
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
    {
        delta -= 360.0f;
    }
    else if (delta < -180.0f)
    {
        delta += 360.0f;
    }
    return delta;
}

bool Pending(unsigned char targetState)
{
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

} // namespace

void DetourDeleter::operator()(dtNavMesh* p) const
{
    dtFreeNavMesh(p);
}
void DetourDeleter::operator()(dtNavMeshQuery* p) const
{
    dtFreeNavMeshQuery(p);
}
void DetourDeleter::operator()(dtCrowd* p) const
{
    dtFreeCrowd(p);
}
void DetourDeleter::operator()(dtQueryFilter* p) const
{
    delete p;
}

NavigationWorld& NavigationWorld::Get()
{
    return WorldState<NavigationWorld>::Get();
}

NavigationWorld::NavigationWorld() : filter(new dtQueryFilter)
{
    straightPoints.resize(MaxStraightPathPoints * 3);
    World::AddFrameHook(FrameStage::Navigation, [] { NavigationWorld::Get().Step(); });
}

NavigationWorld::~NavigationWorld()
{
    CancelJob();
}

// ---------------------------------------------------------------------------------------------
// Settings and the Detour objects

void NavigationWorld::Configure(const NavigationSettings& newSettings)
{
    settings = newSettings;
    if (settings.maxAgents < 1)
    {
        Log::Warning("navigation", "maxAgents {} is below 1; the crowd holds 1", settings.maxAgents);
        settings.maxAgents = 1;
    }
    if (!(settings.maxAgentRadius > 0.0f))
    {
        Log::Warning("navigation", "maxAgentRadius {} is not above 0; 1 is used", settings.maxAgentRadius);
        settings.maxAgentRadius = 1.0f;
    }
    if (crowd)
    {
        DropAllFromCrowd();
        MakeCrowd();
        for (const ObjectRef<NavMeshAgent>& ref : agents)
        {
            if (NavMeshAgent* agent = ref.Get())
            {
                TryPlace(*agent, agent->GetTransform().Position());
            }
        }
    }
}

bool NavigationWorld::EnsureMesh(const NavigationTileBuilder& builder)
{
    NavigationMeshShape shape = builder.Shape();
    if (navMesh && shape == meshShape)
    {
        return true;
    }
    DropAllFromCrowd();
    crowd.reset();
    query.reset();
    navMesh.reset();
    builtTiles.clear();
    meshShape = {};

    dtNavMeshParams params{};
    Vector3 origin = builder.GridOrigin();
    params.orig[0] = origin.x;
    params.orig[1] = origin.y;
    params.orig[2] = origin.z;
    params.tileWidth = shape.tileWidth;
    params.tileHeight = shape.tileWidth;
    params.maxTiles = std::max(shape.maxTiles, 1);
    params.maxPolys = std::max(shape.maxPolygonsPerTile, 1);
    navMesh.reset(dtAllocNavMesh());
    if (!navMesh || dtStatusFailed(navMesh->init(&params)))
    {
        Log::Error("navigation",
                   "no navigation mesh for {} tiles of {} polygons: the two need at most 22 bits of a 32-bit "
                   "polygon reference",
                   shape.maxTiles, shape.maxPolygonsPerTile);
        navMesh.reset();
        owner.Reset();
        ++meshVersion;
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(navMesh.get(), QueryNodes);
    meshShape = shape;
    MakeCrowd();
    return true;
}

void NavigationWorld::MakeCrowd()
{
    crowd.reset(dtAllocCrowd());
    if (!crowd->init(settings.maxAgents, settings.maxAgentRadius, navMesh.get()))
    {
        Log::Error("navigation", "the crowd for {} agents could not be made", settings.maxAgents);
        crowd.reset();
        return;
    }
    // The avoidance presets of Recast's own demo, from cheap to thorough.
    struct Preset
    {
        unsigned char divisions, rings, depth;
    };
    constexpr Preset Presets[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i)
    {
        params.velBias = 0.5f;
        params.adaptiveDivs = Presets[i].divisions;
        params.adaptiveRings = Presets[i].rings;
        params.adaptiveDepth = Presets[i].depth;
        crowd->setObstacleAvoidanceParams(i, &params);
    }
}

void NavigationWorld::DropAllFromCrowd()
{
    for (const ObjectRef<NavMeshAgent>& ref : agents)
    {
        if (NavMeshAgent* agent = ref.Get())
        {
            LeaveCrowd(*agent);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Surfaces and rebuilds

bool NavigationWorld::HasSurface() const
{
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
    CancelJob();
    queued.Reset();
    StartJob(surface, Time::FrameCount());
    BuildTiles(job.tilesToBuild);
    SwapIn();
}

void NavigationWorld::RequestRebuild(NavigationSurface& surface)
{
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
            queued = &surface;
        }
        return;
    }
    StartJob(surface, frame);
}

void NavigationWorld::RemoveData(const NavigationSurface& surface)
{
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
    job.completionFrame = frame + static_cast<std::uint64_t>(std::max(surface.settings.rebuildFrames, 0));
    job.firstWorkFrame = 0;
    job.geometry.Clear();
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
        CancelJob();
    }
    else if (frame >= job.completionFrame)
    {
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
        const std::uint64_t share =
            (static_cast<std::uint64_t>(job.tilesToBuild) * done + frames - 1) / frames;
        BuildTiles(
            static_cast<int>(std::min<std::uint64_t>(share, static_cast<std::uint64_t>(job.tilesToBuild))));
        return;
    }
    if (NavigationSurface* next = queued.Get())
    {
        queued.Reset();
        StartJob(*next, frame);
        AdvanceJob(frame);
    }
}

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
            tile.data = {};
        }
        added ? ++result.tilesBuilt : ++result.tilesRemoved;
        BuiltTile entry{tile.key, tile.digest, added};
        if (found != builtTiles.end())
        {
            *found = entry;
        }
        else
        {
            auto at = std::lower_bound(builtTiles.begin(), builtTiles.end(), tile.key,
                                       [](const BuiltTile& a, NavigationTileKey key)
                                       { return a.key.z < key.z || (a.key.z == key.z && a.key.x < key.x); });
            builtTiles.insert(at, entry);
        }
    }
    result.tileCount = static_cast<int>(std::count_if(builtTiles.begin(), builtTiles.end(),
                                                      [](const BuiltTile& built) { return built.hasTile; }));
    surface->lastBuild = result;
    job.tiles.clear();
    job.active = false;
    job.surface.Reset();
    ++meshVersion;
    AfterMeshChange();
}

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
            if (dtTileRef ref = navMesh->getTileRefAt(built.key.x, built.key.z, 0))
            {
                navMesh->removeTile(ref, nullptr, nullptr);
            }
        }
    }
    builtTiles.clear();
}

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
        polygon = 0;
        return false;
    }
    nearest = ToVector(found);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sources

void NavigationWorld::AddSource(NavigationSource& source)
{
    if (std::find(sources.begin(), sources.end(), ObjectRef<NavigationSource>(&source)) == sources.end())
    {
        sources.push_back(&source);
    }
}

void NavigationWorld::RemoveSource(const NavigationSource& source)
{
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const ObjectRef<NavigationSource>& ref)
                                 { return ref.Get() == &source || !ref.Get(); }),
                  sources.end());
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavigationWorld::Enable(NavMeshAgent& agent)
{
    if (!agent.registered)
    {
        agents.push_back(&agent);
        agent.registered = true;
    }
    TryPlace(agent, agent.GetTransform().Position());
}

void NavigationWorld::Disable(NavMeshAgent& agent)
{
    LeaveCrowd(agent);
    if (agent.registered)
    {
        agents.erase(std::remove_if(agents.begin(), agents.end(),
                                    [&](const ObjectRef<NavMeshAgent>& ref)
                                    { return ref.Get() == &agent || !ref.Get(); }),
                     agents.end());
        agent.registered = false;
    }
    agent.hasDestination = false;
    agent.destinationDirty = false;
    agent.destinationOffSurface = false;
    agent.destinationMoved = false;
}

bool NavigationWorld::Warp(NavMeshAgent& agent, Vector3 position)
{
    if (!agent.registered)
    {
        agent.GetTransform().SetPosition(position);
        return false;
    }
    if (agent.crowdIndex >= 0)
    {
        WarpInCrowd(agent, position);
    }
    else
    {
        TryPlace(agent, position);
    }
    return agent.crowdIndex >= 0;
}

void NavigationWorld::ResetPath(NavMeshAgent& agent)
{
    agent.hasDestination = false;
    agent.destinationDirty = false;
    agent.destinationOffSurface = false;
    agent.destinationMoved = false;
    if (crowd && agent.crowdIndex >= 0)
    {
        crowd->resetMoveTarget(agent.crowdIndex);
    }
}

void NavigationWorld::TryPlace(NavMeshAgent& agent, Vector3 position)
{
    Transform& transform = agent.GetTransform();
    agent.placementTriedVersion = meshVersion;
    agent.placementTriedSlots = slotsFreed;
    std::uint32_t polygon = 0;
    Vector3 nearest;
    const float extents[3] = {settings.placementExtents.x, settings.placementExtents.y,
                              settings.placementExtents.z};
    if (!crowd || !HasSurface() || !FindNearest(position, extents, polygon, nearest))
    {
        transform.SetPosition(position);
        agent.writtenPosition = transform.Position();
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    const float at[3] = {nearest.x, nearest.y, nearest.z};
    int index = crowd->addAgent(at, &params);
    if (index < 0)
    {
        if (!agent.capacityWarned)
        {
            Log::Warning("navigation",
                         "the crowd is full ({} agents); \"{}\" waits off the surface until one leaves",
                         settings.maxAgents, agent.GetGameObject().name);
            agent.capacityWarned = true;
        }
        transform.SetPosition(position);
        agent.writtenPosition = transform.Position();
        return;
    }
    if (crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING)
    {
        crowd->removeAgent(index);
        transform.SetPosition(position);
        agent.writtenPosition = transform.Position();
        return;
    }
    agent.crowdIndex = index;
    agent.capacityWarned = false;
    agent.destinationDirty = agent.hasDestination;
    PushParameters(agent);
    transform.SetPosition(nearest);
    agent.writtenPosition = transform.Position();
}

void NavigationWorld::WarpInCrowd(NavMeshAgent& agent, Vector3 position)
{
    // Leaving and joining again resets the crowd's record (velocity, corridor, neighbours) and never
    // fails for want of a slot: the one just freed is free.
    LeaveCrowd(agent);
    TryPlace(agent, position);
}

void NavigationWorld::LeaveCrowd(NavMeshAgent& agent)
{
    if (agent.crowdIndex < 0)
    {
        return;
    }
    if (crowd)
    {
        crowd->removeAgent(agent.crowdIndex);
    }
    agent.crowdIndex = -1;
    agent.destinationDirty = agent.hasDestination;
    ++slotsFreed;
}

void NavigationWorld::IssueRequest(NavMeshAgent& agent)
{
    agent.destinationDirty = false;
    std::uint32_t polygon = 0;
    Vector3 nearest;
    const float extents[3] = {settings.destinationExtents.x, settings.destinationExtents.y,
                              settings.destinationExtents.z};
    if (!FindNearest(agent.destination, extents, polygon, nearest))
    {
        agent.destinationOffSurface = true;
        agent.destinationMoved = false;
        crowd->resetMoveTarget(agent.crowdIndex);
        return;
    }
    agent.destinationOffSurface = false;
    agent.destinationMoved =
        std::hypot(nearest.x - agent.destination.x, nearest.z - agent.destination.z) > DestinationTolerance;
    const float target[3] = {nearest.x, nearest.y, nearest.z};
    crowd->requestMoveTarget(agent.crowdIndex, polygon, target);
}

float NavigationWorld::EstimatedRemaining(const dtCrowdAgent& crowdAgent) const
{
    // Along the crowd's corners (up to four), then straight to the end of the corridor: exact when
    // the corners reach the end, a lower bound otherwise, and cheap enough for every agent and frame.
    Vector3 from = ToVector(crowdAgent.npos);
    float total = 0.0f;
    for (int i = 0; i < crowdAgent.ncorners; ++i)
    {
        Vector3 corner = ToVector(&crowdAgent.cornerVerts[i * 3]);
        total += Vector3::Distance(from, corner);
        from = corner;
    }
    const bool reachesEnd = crowdAgent.ncorners > 0 &&
                            (crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!reachesEnd)
    {
        total += Vector3::Distance(from, ToVector(crowdAgent.corridor.getTarget()));
    }
    return total;
}

void NavigationWorld::PushParameters(NavMeshAgent& agent)
{
    const dtCrowdAgent* crowdAgent = crowd->getAgent(agent.crowdIndex);
    float topSpeed = std::max(agent.speed, 0.0f);
    const float acceleration = std::max(agent.acceleration, 0.0f);
    if (agent.stopped)
    {
        topSpeed = 0.0f;
    }
    else if (agent.hasDestination && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID)
    {
        const float remaining = EstimatedRemaining(*crowdAgent);
        const float stopping = std::max(agent.stoppingDistance, 0.0f);
        if (remaining <= stopping)
        {
            topSpeed = 0.0f;
        }
        else if (agent.autoBraking)
        {
            // The speed from which braking at the planned rate ends exactly at the stopping distance.
            topSpeed =
                std::min(topSpeed, std::sqrt(2.0f * BrakingShare * acceleration * (remaining - stopping)));
        }
    }

    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.01f);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = acceleration;
    params.maxSpeed = topSpeed;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.avoidance != NavigationAvoidance::None)
    {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(agent.avoidance) - 1);
    }
    params.queryFilterType = 0;
    params.userData = nullptr;
    crowd->updateAgentParameters(agent.crowdIndex, &params);
}

void NavigationWorld::WriteTransform(NavMeshAgent& agent, float deltaTime)
{
    const dtCrowdAgent* crowdAgent = crowd->getAgent(agent.crowdIndex);
    Transform& transform = agent.GetTransform();
    transform.SetPosition(ToVector(crowdAgent->npos));
    agent.writtenPosition = transform.Position();
    if (!agent.updateRotation)
    {
        return;
    }
    const float velocityX = crowdAgent->vel[0];
    const float velocityZ = crowdAgent->vel[2];
    if (velocityX * velocityX + velocityZ * velocityZ <= TurnSpeedThreshold * TurnSpeedThreshold)
    {
        return;
    }
    const float wanted = std::atan2(velocityX, velocityZ) * Mathf::Rad2Deg;
    Vector3 forward = transform.Forward();
    float current = wanted;
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f)
    {
        current = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    }
    const float delta = DeltaAngle(current, wanted);
    const float step = std::max(agent.angularSpeed, 0.0f) * deltaTime;
    const float yaw = std::fabs(delta) <= step ? wanted : current + (delta > 0.0f ? step : -step);
    transform.SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

NavigationPathStatus NavigationWorld::PathStatus(const NavMeshAgent& agent) const
{
    if (!agent.hasDestination)
    {
        return NavigationPathStatus::None;
    }
    if (!crowd || agent.crowdIndex < 0)
    {
        return NavigationPathStatus::Invalid;
    }
    if (agent.destinationDirty)
    {
        return NavigationPathStatus::Pending;
    }
    if (agent.destinationOffSurface)
    {
        return NavigationPathStatus::Invalid;
    }
    const dtCrowdAgent* crowdAgent = crowd->getAgent(agent.crowdIndex);
    if (Pending(crowdAgent->targetState))
    {
        return NavigationPathStatus::Pending;
    }
    if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID)
    {
        return NavigationPathStatus::Invalid;
    }
    const bool reaches =
        crowdAgent->corridor.getLastPoly() == crowdAgent->targetRef && !agent.destinationMoved;
    return reaches ? NavigationPathStatus::Complete : NavigationPathStatus::Partial;
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const
{
    NavigationPathStatus status = PathStatus(agent);
    if (status == NavigationPathStatus::None)
    {
        return 0.0f;
    }
    if (status != NavigationPathStatus::Complete && status != NavigationPathStatus::Partial)
    {
        return std::numeric_limits<float>::infinity();
    }
    const dtCrowdAgent* crowdAgent = crowd->getAgent(agent.crowdIndex);
    if (crowdAgent->ncorners > 0 &&
        (crowdAgent->cornerFlags[crowdAgent->ncorners - 1] & DT_STRAIGHTPATH_END) != 0)
    {
        return EstimatedRemaining(*crowdAgent);
    }
    int count = 0;
    const dtPathCorridor& corridor = crowdAgent->corridor;
    if (dtStatusFailed(query->findStraightPath(crowdAgent->npos, corridor.getTarget(), corridor.getPath(),
                                               corridor.getPathCount(), straightPoints.data(), nullptr,
                                               nullptr, &count, MaxStraightPathPoints, 0)) ||
        count == 0)
    {
        return std::numeric_limits<float>::infinity();
    }
    float total = 0.0f;
    Vector3 from = ToVector(crowdAgent->npos);
    for (int i = 0; i < count; ++i)
    {
        Vector3 point = ToVector(&straightPoints[static_cast<std::size_t>(i) * 3]);
        total += Vector3::Distance(from, point);
        from = point;
    }
    // A corridor longer than the buffer: the rest straight to the end.
    if (count == MaxStraightPathPoints)
    {
        total += Vector3::Distance(from, ToVector(corridor.getTarget()));
    }
    return total;
}

Vector3 NavigationWorld::Velocity(const NavMeshAgent& agent) const
{
    if (!crowd || agent.crowdIndex < 0)
    {
        return Vector3::Zero();
    }
    return ToVector(crowd->getAgent(agent.crowdIndex)->vel);
}

int NavigationWorld::ActiveAgentCount() const
{
    int count = 0;
    for (const ObjectRef<NavMeshAgent>& ref : agents)
    {
        const NavMeshAgent* agent = ref.Get();
        count += agent && agent->crowdIndex >= 0 ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// The frame step

void NavigationWorld::Step()
{
    AdvanceJob(Time::FrameCount());
    if (!crowd)
    {
        return;
    }
    const float deltaTime = Time::DeltaTime();

    // Agents in the order they were enabled, so that the same battle gives the same crowd slots.
    bool anyOnSurface = false;
    for (std::size_t i = 0; i < agents.size(); ++i)
    {
        NavMeshAgent* agent = agents[i].Get();
        if (!agent)
        {
            continue;
        }
        const Vector3 position = agent->GetTransform().Position();
        const bool moved = !(position == agent->writtenPosition);
        if (agent->crowdIndex < 0)
        {
            if (moved || agent->placementTriedVersion != meshVersion ||
                agent->placementTriedSlots != slotsFreed)
            {
                TryPlace(*agent, position);
            }
        }
        else if (moved)
        {
            WarpInCrowd(*agent, position);
        }
        if (agent->crowdIndex < 0)
        {
            continue;
        }
        if (agent->destinationDirty)
        {
            IssueRequest(*agent);
        }
        PushParameters(*agent);
        anyOnSurface = true;
    }
    if (!anyOnSurface || !(deltaTime > 0.0f))
    {
        return;
    }
    crowd->update(deltaTime, nullptr);
    for (std::size_t i = 0; i < agents.size(); ++i)
    {
        NavMeshAgent* agent = agents[i].Get();
        if (!agent || agent->crowdIndex < 0)
        {
            continue;
        }
        if (crowd->getAgent(agent->crowdIndex)->state == DT_CROWDAGENT_STATE_INVALID)
        {
            // The ground went from under it (its tile was dropped): it waits off the surface where it
            // stands, keeping its destination, until a build puts ground there again.
            LeaveCrowd(*agent);
            continue;
        }
        WriteTransform(*agent, deltaTime);
    }
}

} // namespace engine::detail
