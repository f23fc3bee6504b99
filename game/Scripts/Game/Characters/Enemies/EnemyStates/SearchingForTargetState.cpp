/*
 * Steers a zombie that has nothing in reach. Each update ticks a timer whose trigger chooses a
 * target and a destination; the same update then compares the target's distance with the zombie's
 * range and may start the attack. Between triggers the target and the destination are not chosen
 * anew here.
 */
#include "Scripts/Game/Characters/Enemies/EnemyStates/SearchingForTargetState.h"

#include "Scripts/Game/Characters/Enemies/EnemyStates/AttackState.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game
{

SearchingForTargetState::SearchingForTargetState(Zombie& owner) : State(owner), zombie(owner) {}

void SearchingForTargetState::OnStateEnter()
{
    // This only stores a point. The agent gets it at the next timer trigger, unless that trigger
    // replaces it first.
    PickRandomPosition();
    retarget = targetPositionTimer.onTrigger.Add<&SearchingForTargetState::HandleTimer>(this);
}

void SearchingForTargetState::OnStateUpdate()
{
    targetPositionTimer.Tick();
    // The timer may have switched the state already.
    if (zombie.CurrentStateInfo() != this)
    {
        return;
    }
    Character* target = zombie.Target();
    if (target && engine::Vector3::Distance(target->GetTransform().Position(),
                                            zombie.GetTransform().Position()) < zombie.Range())
    {
        zombie.SetState<AttackState>();
    }
}

void SearchingForTargetState::OnStateExit()
{
    retarget.Reset();
}

void SearchingForTargetState::PickRandomPosition()
{
    const engine::Vector3 position = zombie.GetTransform().Position();
    const float x = engine::Random::Shared().Range(-WanderHalfWidth, WanderHalfWidth);
    // A zombie at z = 20 gets a point at z = 16, with x between -4 and 4 around the world's centre
    // line, not around the zombie.
    targetPosition = {x, position.y, position.z - WanderStep};
}

void SearchingForTargetState::HandleTimer()
{
    zombie.SwitchTarget();
    engine::NavMeshAgent* agent = zombie.Agent();
    Character* target = zombie.Target();
    const float zombieDepth = std::fabs(zombie.GetTransform().Position().z);
    // A zombie at z = 12 chases a unit at z = 10 (2 apart) but not one at z = 8 (4 apart).
    if (target && std::fabs(std::fabs(target->GetTransform().Position().z) - zombieDepth) < ChaseDepth)
    {
        targetPosition = target->GetTransform().Position();
    }
    else if (agent && agent->RemainingDistance() < 1.4f * agent->stoppingDistance)
    {
        // With a range of 1.6 the template stops the agent at 1.44, so a new point is picked below
        // about 2.02 units, before the agent comes to rest.
        PickRandomPosition();
    }
    if (agent && agent->IsEnabled())
    {
        agent->SetDestination(targetPosition);
    }
}

} // namespace game
