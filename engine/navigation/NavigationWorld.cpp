/*
 * Keeps the Detour mesh, query and crowd of one world in step with each other and with the agents
 * that hold slots in the crowd. Query and crowd are made from the mesh, so EnsureMesh drops them
 * before it and remakes them after it. An agent's crowd index means something only in the crowd
 * that gave it out, so the agents leave before a crowd is replaced; Configure places them again at
 * once, EnsureMesh leaves them waiting.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSource.h"
#include "engine/navigation/NavigationSurface.h"
#include "engine/navigation/NavigationWorldShared.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <type_traits>

namespace engine::detail
{

// Polygon references are held as std::uint32_t outside this check and passed to Detour by address,
// which a 64-bit dtPolyRef would break.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>,
              "Detour must be built with 32-bit polygon references");

namespace
{

// Detour's query only needs search nodes for path searches; ours does nearest-polygon and
// straight-path queries, which need none.
constexpr int QueryNodes = 64;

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
// The filter comes from plain new in the constructor, not from a Detour allocator, so plain delete
// matches it.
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
    // Sized once, three floats per point, so that the const RemainingDistance can write into it
    // without allocating.
    straightPoints.resize(MaxStraightPathPoints * 3);
    // The hook looks the world up on each call and so holds no pointer to this instance.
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
    // Written as a negation so that NaN is replaced too.
    if (!(settings.maxAgentRadius > 0.0f))
    {
        Log::Warning("navigation", "maxAgentRadius {} is not above 0; 1 is used", settings.maxAgentRadius);
        settings.maxAgentRadius = 1.0f;
    }
    // A crowd's capacity and largest radius are fixed at init, so new settings need a new crowd.
    // Agents return in the order they were enabled; if the capacity shrank, the later ones wait.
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
    // Detour rounds both counts up to powers of two and needs 10 bits left over: 1024 tiles (10
    // bits) with 4096 polygons (12 bits) just fit, 2048 tiles with as many do not.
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
    // A copy of Detour's defaults, so the fields not set below keep them. The slot numbers are
    // what PushParameters selects by.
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
// Sources

void NavigationWorld::AddSource(NavigationSource& source)
{
    if (std::find(sources.begin(), sources.end(), ObjectRef<NavigationSource>(&source)) == sources.end())
    {
        sources.push_back(&source);
    }
}

// Also sweeps out references whose object is gone; the remaining sources keep their order.
void NavigationWorld::RemoveSource(const NavigationSource& source)
{
    sources.erase(std::remove_if(sources.begin(), sources.end(),
                                 [&](const ObjectRef<NavigationSource>& ref)
                                 { return ref.Get() == &source || !ref.Get(); }),
                  sources.end());
}

} // namespace engine::detail
