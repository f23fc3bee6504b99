/*
 * Keeps an agent's destination request, while path, velocity and placement are answered by
 * NavigationWorld, which is handed the agent itself. SetDestination plans nothing: it stores the
 * target and sets a flag for the navigation step. Enabling and disabling the component enters it
 * into that world and takes it out.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine
{

bool NavMeshAgent::SetDestination(Vector3 target)
{
    // The same destination again (units and cars set theirs every frame) keeps the path as it is.
    if (!hasDestination || !(target == destination))
    {
        // Testing hasDestination as well makes a first target count as new even if it equals the
        // value already stored.
        destination = target;
        hasDestination = true;
        destinationDirty = true;
    }
    return IsOnSurface();
}

Vector3 NavMeshAgent::Destination() const
{
    return hasDestination ? destination : GetTransform().Position();
}

void NavMeshAgent::ResetPath()
{
    detail::NavigationWorld::Get().ResetPath(*this);
}

NavigationPathStatus NavMeshAgent::PathStatus() const
{
    return detail::NavigationWorld::Get().PathStatus(*this);
}

bool NavMeshAgent::HasPath() const
{
    NavigationPathStatus status = PathStatus();
    // A pending path does not count, so this can be false just after a new destination was set.
    return status == NavigationPathStatus::Complete || status == NavigationPathStatus::Partial;
}

float NavMeshAgent::RemainingDistance() const
{
    return detail::NavigationWorld::Get().RemainingDistance(*this);
}

Vector3 NavMeshAgent::Velocity() const
{
    return detail::NavigationWorld::Get().Velocity(*this);
}

bool NavMeshAgent::Warp(Vector3 position)
{
    return detail::NavigationWorld::Get().Warp(*this, position);
}

void NavMeshAgent::OnEnable()
{
    detail::NavigationWorld::Get().Enable(*this);
}

void NavMeshAgent::OnDisable()
{
    detail::NavigationWorld::Get().Disable(*this);
}

} // namespace engine
