#pragma once
// NavMeshAgent: moves its object over the world's navigation surface toward a destination, steering
// around walls, obstacles and other agents (DetourCrowd underneath).
//
// Each frame, in the navigation stage (after every behaviour's Update), the agent:
// - notices when something else moved its transform (a spawner placing a pooled zombie, a tween) and
//   warps to the new place;
// - plans to its latest destination (set any number of times per frame, planned once);
// - accelerates toward `speed` by at most `acceleration`, and with `autoBraking` slows down so that it
//   halts `stoppingDistance` short of the end of its path (without it, it only starts braking once
//   inside the stopping distance, and runs on by speed² / (2 × acceleration));
// - writes its position to the transform and, with `updateRotation`, turns the transform about world
//   up toward its direction of motion by at most `angularSpeed` (an upright turn: any pitch or roll of
//   the transform is dropped).
// Authored fields may change at any time; they take effect at the next step.
//
// On enable the agent is placed on the nearest surface point within Navigation's placement extents;
// with no surface there it waits off the surface and is placed as soon as a build puts ground under
// it. Disabling the agent takes it off the surface and drops its path.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

namespace detail
{
class NavigationWorld;
}

enum class NavigationPathStatus : std::uint8_t
{
    None,     // no destination
    Pending,  // a destination waits to be planned
    Complete, // the path reaches the destination
    Partial,  // the destination cannot be reached (cut off, or off the surface); the path ends at
              // the nearest point that can
    Invalid,  // no path: the agent or its destination is off the surface
};

// How hard an agent looks for a way past others; better avoidance costs more per agent and frame.
enum class NavigationAvoidance : std::uint8_t
{
    None,
    Low,
    Medium,
    Good,
    High,
};

class NavMeshAgent : public Behaviour
{
public:
    // Top speed along the path. [Limit: >= 0] [Units: wu/s]
    float speed = 3.5f;
    // Largest change of velocity per second, speeding up, braking and turning. [Limit: >= 0]
    // [Units: wu/s²]
    float acceleration = 8.0f;
    // Fastest turn of the transform with updateRotation. [Limit: >= 0] [Units: degrees/s]
    float angularSpeed = 120.0f;
    // The agent halts when its remaining distance is at most this. [Limit: >= 0] [Units: wu]
    float stoppingDistance = 0.0f;
    // Body size for keeping apart from other agents. [Units: wu]
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;
    bool autoBraking = true;
    NavigationAvoidance avoidance = NavigationAvoidance::Medium;

    // Asks for a path to `target` (world units); planned at this frame's step. The destination is
    // kept until ResetPath or disable, also across surface rebuilds and while the agent is off the
    // surface. Returns whether the agent is on the surface now (the request is kept either way).
    bool SetDestination(Vector3 target);
    // The last destination asked for (the agent's position when there is none).
    Vector3 Destination() const;
    bool HasDestination() const { return hasDestination; }
    // Drops the destination and the path; the agent brakes to a halt.
    void ResetPath();

    NavigationPathStatus PathStatus() const;
    bool PathPending() const { return PathStatus() == NavigationPathStatus::Pending; }
    // A path to follow (complete or partial).
    bool HasPath() const;
    // Distance along the path to its end (world units): 0 without a destination, infinity while the
    // path is pending or there is none. A partial path counts to its own end.
    float RemainingDistance() const;

    // A stopped agent keeps its path but brakes to a halt until released.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value) { stopped = value; }

    // Current velocity (world units per second); zero off the surface.
    Vector3 Velocity() const;
    // Moves the agent to the surface point nearest `position` at once, with zero velocity, keeping its
    // destination. False when no surface is near: the transform then goes to `position` and the agent
    // waits off the surface.
    bool Warp(Vector3 position);
    // Placed on the surface and moving with the crowd.
    bool IsOnSurface() const { return crowdIndex >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavigationWorld;

    int crowdIndex = -1;
    bool registered = false;
    bool hasDestination = false;
    bool destinationDirty = false;      // asked for, not yet handed to the crowd
    bool destinationOffSurface = false; // no surface near the destination
    bool destinationMoved = false;      // off the surface, taken to the nearest surface point
    bool stopped = false;
    bool capacityWarned = false;
    Vector3 destination;
    // The position this agent last wrote to (or read from) its transform; any other value there means
    // someone else moved it.
    Vector3 writtenPosition;
    // Placement is retried only after something changed: the mesh, a free crowd slot, or a move.
    std::uint64_t placementTriedVersion = 0;
    std::uint64_t placementTriedSlots = 0;
};

} // namespace engine
