#pragma once
// Private to engine/navigation: the navigation state of one world (the tiled Detour mesh, the crowd,
// the registered agents and sources, the rebuild under way) and the frame step that moves the agents.
// Not part of the public face; the components and Navigation call into it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationTileBuilder.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine
{
class NavigationSurface;
class NavigationSource;
} // namespace engine

namespace engine::detail
{

struct DetourDeleter
{
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtCrowd* p) const;
    void operator()(dtQueryFilter* p) const;
};

class NavigationWorld
{
public:
    // The current world's navigation; made on first use, dropped by World::Reset.
    static NavigationWorld& Get();

    NavigationWorld();
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void Configure(const NavigationSettings& newSettings);
    const NavigationSettings& Settings() const { return settings; }

    // Surfaces.
    void Build(NavigationSurface& surface);
    void RequestRebuild(NavigationSurface& surface);
    void RemoveData(const NavigationSurface& surface);
    bool HasData(const NavigationSurface& surface) const;
    bool IsRebuilding(const NavigationSurface& surface) const;
    std::uint64_t RebuildCompletionFrame(const NavigationSurface& surface) const;
    bool HasSurface() const;
    std::uint64_t SurfaceVersion() const { return meshVersion; }
    bool SamplePosition(Vector3 point, Vector3 halfExtents, Vector3& onSurface) const;

    // Source components, in the order they were enabled.
    void AddSource(NavigationSource& source);
    void RemoveSource(const NavigationSource& source);
    const std::vector<ObjectRef<NavigationSource>>& Sources() const { return sources; }

    // Agents.
    void Enable(NavMeshAgent& agent);
    void Disable(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);
    NavigationPathStatus PathStatus(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    Vector3 Velocity(const NavMeshAgent& agent) const;
    int ActiveAgentCount() const;

    // The frame step (navigation stage): advances the rebuild under way, then moves the agents.
    void Step();

private:
    struct BuiltTile
    {
        NavigationTileKey key;
        std::uint64_t digest = 0;
        bool hasTile = false; // false: the sources reach the tile but leave nothing walkable in it
    };
    struct PlannedTile
    {
        NavigationTileKey key;
        std::uint64_t digest = 0;
        bool build = false; // false: the tile goes (no sources reach it any more)
        NavigationTileData data;
    };
    struct RebuildJob
    {
        bool active = false;
        ObjectRef<NavigationSurface> surface;
        NavigationSurfaceSettings settings;
        std::uint64_t requestFrame = 0;
        std::uint64_t completionFrame = 0;
        std::uint64_t firstWorkFrame = 0; // the first step that saw the request; 0 before it
        NavigationGeometry geometry;
        std::unique_ptr<NavigationTileBuilder> builder;
        std::vector<PlannedTile> tiles;
        int tilesToBuild = 0;
        int tilesBuilt = 0;
        std::size_t nextTile = 0;
        int tilesKept = 0;
    };

    bool EnsureMesh(const NavigationTileBuilder& builder);
    void MakeCrowd();
    void DropAllFromCrowd();
    void StartJob(NavigationSurface& surface, std::uint64_t frame);
    void AdvanceJob(std::uint64_t frame);
    void BuildTiles(int upTo);
    void SwapIn();
    void CancelJob();
    void RemoveAllTiles();
    void AfterMeshChange();
    const BuiltTile* FindBuilt(NavigationTileKey key) const;

    void TryPlace(NavMeshAgent& agent, Vector3 position);
    void WarpInCrowd(NavMeshAgent& agent, Vector3 position);
    void LeaveCrowd(NavMeshAgent& agent);
    void IssueRequest(NavMeshAgent& agent);
    void PushParameters(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float deltaTime);
    bool FindNearest(Vector3 point, const float* halfExtents, std::uint32_t& polygon, Vector3& nearest) const;
    float EstimatedRemaining(const dtCrowdAgent& crowdAgent) const;

    NavigationSettings settings;
    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    std::unique_ptr<dtQueryFilter, DetourDeleter> filter;
    NavigationMeshShape meshShape;
    std::vector<BuiltTile> builtTiles; // ordered by z, then x
    ObjectRef<NavigationSurface> owner;
    std::uint64_t meshVersion = 0;

    RebuildJob job;
    ObjectRef<NavigationSurface> queued;
    std::vector<NavigationTileKey> touchedScratch;

    std::vector<ObjectRef<NavMeshAgent>> agents; // in the order they were enabled
    std::uint64_t slotsFreed = 0;
    std::vector<ObjectRef<NavigationSource>> sources;

    // Scratch for exact remaining distances: a straight path along the agent's corridor.
    mutable std::vector<float> straightPoints;
};

} // namespace engine::detail
