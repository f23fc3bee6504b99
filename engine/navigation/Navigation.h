#pragma once
// Navigation: the walkable ground of the current world and the agents that move over it.
//
// The pieces, each in its own header:
// - NavigationSurface (component): turns source geometry (boxes, triangles, NavigationSource
//   components) into the world's navigation mesh, and rebuilds it as the track advances.
// - NavigationSource (component): a box on a game object (a track tile's road, a wreck on it) that
//   every surface build takes in.
// - NavMeshAgent (component): moves its object over the surface toward a destination.
// - Navigation (this header): the world-wide settings and queries.
//
// One world has one navigation mesh and one crowd; both are dropped by World::Reset. Agents move in
// the frame's navigation stage, after every behaviour's Update, by the frame's scaled time
// (Time::DeltaTime()): destinations set in Update take effect in the same frame, a time scale of 0
// holds every agent still. A rebuild finishes on a frame fixed at the moment it is requested (see
// NavigationSurface::Rebuild), never on wall-clock time, so battles repeat exactly.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

// What a piece of source geometry is to the agents.
enum class NavigationArea : std::uint8_t
{
    // Faces that point up within the surface's slope limit are ground; steeper faces are walls.
    Walkable,
    // A solid: its whole footprint is cut out of the ground, its top is not walkable either
    // (a wreck, a barricade).
    Obstacle,
};

// World-wide navigation settings. Pools are sized from these when the crowd is made, so that a
// running battle never allocates for its agents.
struct NavigationSettings
{
    // Agents that can move at once. [Limit: > 0] Agents enabled beyond it wait off the surface (with
    // one warning each) until another agent leaves.
    int maxAgents = 256;
    // The largest agent radius the crowd plans its neighbour queries for. [Limit: > 0] [Units: wu]
    float maxAgentRadius = 1.0f;
    // Half size of the box searched for the nearest surface point when an agent is placed or warped.
    // [Units: wu]
    Vector3 placementExtents{2.0f, 4.0f, 2.0f};
    // The same for a destination: one off the surface within this box is taken to the nearest surface
    // point, and the path counts as partial. [Units: wu]
    Vector3 destinationExtents{16.0f, 8.0f, 16.0f};
};

class Navigation
{
public:
    // Replaces the world's settings. Made before any agent is enabled this costs nothing; later, the
    // crowd is made again and every agent rejoins it where it stands, keeping its destination.
    static void Configure(const NavigationSettings& settings);
    static const NavigationSettings& Settings();

    // True while some surface's data is in the world's navigation mesh.
    static bool HasSurface();
    // The nearest point of the surface within `maxDistance` (world units, along each axis) of `point`.
    static bool SamplePosition(Vector3 point, float maxDistance, Vector3& onSurface);
    // Agents currently moving on the surface (enabled, placed, holding a crowd slot).
    static int ActiveAgentCount();
    // Counts every change of the mesh data (a build, a rebuild swapped in, data removed).
    static std::uint64_t SurfaceVersion();
};

} // namespace engine
