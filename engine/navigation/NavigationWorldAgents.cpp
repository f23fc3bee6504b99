/*
 * Carries agents between their components and the Detour crowd. An agent either waits, with
 * crowdIndex below 0, or holds a crowd slot; TryPlace and LeaveCrowd make the change between the
 * two. Step works in two passes around the crowd's update: the first takes in outside moves,
 * places waiting agents, sends changed destinations and pushes parameters, the second writes
 * positions and facing back. The link between frames is writtenPosition: a transform that differs
 * from it was moved by something else. Destinations are marked dirty rather than lost when an
 * agent leaves, so they are requested again after the next placement.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/NavigationWorldShared.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail
{

namespace
{

// Below this horizontal speed (wu/s) the direction of motion is noise, and the body keeps its facing.
constexpr float TurnSpeedThreshold = 0.01f;
// Braking plans with a little less than the full acceleration, so that the velocity limit of the
// crowd never binds and the agent halts on its stopping distance instead of a little past it.
constexpr float BrakingShare = 0.9f;
// A destination whose nearest surface point lies farther than this across the ground is off the surface.
constexpr float DestinationTolerance = 0.05f;

// Shortest signed turn in degrees, within -180 to 180. fmod keeps the sign of the difference, so
// both sides need folding: from 350 to 10 gives -340, which becomes 20.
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

// The states in which the crowd is still searching. PathStatus has to test them before it treats
// everything but a valid target as Invalid.
bool Pending(unsigned char targetState)
{
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Agents

void NavigationWorld::Enable(NavMeshAgent& agent)
{
    // The flag keeps an agent from being listed twice, which would step it twice per frame.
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
    // Unlike LeaveCrowd, which keeps the destination for the next placement, disabling forgets it.
    agent.hasDestination = false;
    agent.destinationDirty = false;
    agent.destinationOffSurface = false;
    agent.destinationMoved = false;
}

// Returns whether the agent stands on the surface afterwards. An unregistered agent only has its
// transform moved; Enable later places it from there.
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

// Expects an agent without a slot, since the index is overwritten on success. Success snaps the
// transform to the nearest surface point; each failure puts it at the requested position unchanged
// and leaves the agent waiting.
void NavigationWorld::TryPlace(NavMeshAgent& agent, Vector3 position)
{
    Transform& transform = agent.GetTransform();
    // Remembers what this attempt saw. Step tries again only when the mesh version or the count of
    // freed slots has changed, or the agent was moved, which spares waiting agents a surface query
    // every frame.
    agent.placementTriedVersion = meshVersion;
    agent.placementTriedSlots = slotsFreed;
    std::uint32_t polygon = 0;
    Vector3 nearest;
    const float extents[3] = {settings.placementExtents.x, settings.placementExtents.y,
                              settings.placementExtents.z};
    if (!crowd || !HasSurface() || !FindNearest(position, extents, polygon, nearest))
    {
        transform.SetPosition(position);
        // Read back rather than copied from the argument, because Step compares for exact equality
        // and any rounding inside the transform would look like an outside move.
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
        // One warning per wait: the flag is cleared when the agent gets a slot, not on each failed
        // attempt.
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
    // Detour can hand out a slot and still find no polygon for the agent. The slot is given back
    // at once, without raising slotsFreed, because no capacity was gained.
    if (crowd->getAgent(index)->state != DT_CROWDAGENT_STATE_WALKING)
    {
        crowd->removeAgent(index);
        transform.SetPosition(position);
        agent.writtenPosition = transform.Position();
        return;
    }
    agent.crowdIndex = index;
    agent.capacityWarned = false;
    // The new crowd record knows no target, so a destination kept from before has to be requested
    // again.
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
    // Wakes the agents waiting for a slot. One that found the crowd full at count 4 sees 5 in its
    // next step and tries again.
    ++slotsFreed;
}

// Needs a crowd and an agent with a slot. The dirty flag is cleared first, so a destination off
// the surface is not searched for again every frame.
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
        // Drops the previous target too; otherwise the agent would walk on towards its old
        // destination.
        crowd->resetMoveTarget(agent.crowdIndex);
        return;
    }
    agent.destinationOffSurface = false;
    // Only the ground plane counts, height differences do not. A nearest point 0.3 off in x and
    // 0.4 in z is 0.5 away, over the tolerance, and PathStatus then reports Partial at best.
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
    // Without the end flag the last corner is just the furthest one looked at. From (0, 0, 0) with
    // one such corner at (3, 0, 0) and the target at (3, 0, 4), the result is 3 + 4 = 7.
    const bool reachesEnd = crowdAgent.ncorners > 0 &&
                            (crowdAgent.cornerFlags[crowdAgent.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!reachesEnd)
    {
        total += Vector3::Distance(from, ToVector(crowdAgent.corridor.getTarget()));
    }
    return total;
}

// Runs for every placed agent in each step, because the speed limit used for braking depends on
// the distance still to go.
void NavigationWorld::PushParameters(NavMeshAgent& agent)
{
    const dtCrowdAgent* crowdAgent = crowd->getAgent(agent.crowdIndex);
    float topSpeed = std::max(agent.speed, 0.0f);
    const float acceleration = std::max(agent.acceleration, 0.0f);
    if (agent.stopped)
    {
        // Stopping only takes the speed away; the target stays in the crowd, so the agent can go
        // on without a new request.
        topSpeed = 0.0f;
    }
    else if (agent.hasDestination && crowdAgent->targetState == DT_CROWDAGENT_TARGET_VALID)
    {
        // From v * v = 2 * a * d: with acceleration 8, 3 units remaining and a stopping distance
        // of 1, the limit is sqrt(2 * 0.9 * 8 * 2), about 5.37. The test against the stopping
        // distance comes first and also keeps the root's argument from going negative.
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

    // The update replaces the agent's whole parameter record, so each field is filled in again
    // here. The ranges grow with the body: radius 0.5 gives a collision range of 6 and an
    // optimisation range of 15.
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
        // The enumerator's value less one is the preset slot filled in MakeCrowd: value 1 selects
        // slot 0. Reordering the enum or the presets changes what agents get.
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
    // Yaw is measured from +z towards +x, hence x as the first argument: moving along +z gives 0,
    // along +x gives 90.
    const float wanted = std::atan2(velocityX, velocityZ) * Mathf::Rad2Deg;
    Vector3 forward = transform.Forward();
    // Used when the body faces straight up or down and has no heading to turn from: the difference
    // is then 0 and it takes the wanted yaw at once.
    float current = wanted;
    if (forward.x * forward.x + forward.z * forward.z > 1e-8f)
    {
        current = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    }
    const float delta = DeltaAngle(current, wanted);
    const float step = std::max(agent.angularSpeed, 0.0f) * deltaTime;
    // Landing on the wanted yaw when it is within reach avoids swinging around it. At 120 degrees
    // per second and a 0.05 s frame the step is 6, so a turn from 10 to 100 goes to 16 first.
    const float yaw = std::fabs(delta) <= step ? wanted : current + (delta > 0.0f ? step : -step);
    transform.SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
}

// The order of the tests matters. The slot is checked before the crowd is asked about it, and the
// dirty flag before destinationOffSurface, which still describes the previous request until the
// new one is issued.
NavigationPathStatus NavigationWorld::PathStatus(const NavMeshAgent& agent) const
{
    if (!agent.hasDestination)
    {
        return NavigationPathStatus::None;
    }
    if (!crowd || agent.crowdIndex < 0)
    {
        // A waiting agent keeps its destination but has no path, so it reports Invalid until it is
        // placed and the request is marked dirty.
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
    // When the target cannot be reached, Detour's corridor ends at another polygon, which makes
    // the path Partial. So does a destination that had to be shifted onto the surface.
    const bool reaches =
        crowdAgent->corridor.getLastPoly() == crowdAgent->targetRef && !agent.destinationMoved;
    return reaches ? NavigationPathStatus::Complete : NavigationPathStatus::Partial;
}

// Gives 0 without a destination and infinity while the path is pending or invalid, so a caller
// comparing against a threshold does not mistake a search for an arrival.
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
    // The crowd's own corners already reach the end, so their sum is exact and the straight-path
    // query can be skipped.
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
        // If the path filled the buffer exactly and did reach the target, this adds 0.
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
    // Comes before the crowd is tested and runs without one too, so the agents below work with
    // whatever mesh and crowd the rebuild leaves in this frame.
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
            // A waiting agent is tried again for one of three reasons: it was moved, the mesh
            // changed, or a slot came free.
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
        // Tested afresh, because both calls above can change the index: a placement may succeed,
        // and a warp to a point off the surface leaves the agent waiting.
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
    // With no time passing, the pass above has still taken in moves and destinations; only the
    // movement is left out.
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
        // The crowd checks its agents' polygons during the update, so the loss shows only now.
        // Leaving raises slotsFreed, which makes the next step try to place the agent again.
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
