/*
 * Keeps a zombie swinging at its current target. Entering picks a swing and raises the attack
 * flag, each update turns the zombie and checks the distance, and leaving lowers the flag. No
 * damage is dealt here; both ways out lead back to the search state.
 */
#include "Scripts/Game/Characters/Enemies/EnemyStates/AttackState.h"

#include "Scripts/Game/Characters/Enemies/EnemyStates/SearchingForTargetState.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game
{

AttackState::AttackState(Zombie& owner) : State(owner), zombie(owner) {}

void AttackState::OnStateEnter()
{
    if (engine::Animator* animator = zombie.Animator())
    {
        animator->SetInteger(Zombie::AttackIndexParameter(),
                             engine::Random::Shared().Range(0, AttackVariants));
        animator->SetBool(Zombie::IsAttackingParameter(), true);
    }
}

void AttackState::OnStateUpdate()
{
    Character* target = zombie.Target();
    if (!target)
    {
        // The return matters: the lines below dereference the target.
        zombie.SetState<SearchingForTargetState>();
        return;
    }
    engine::Transform& transform = zombie.GetTransform();
    const engine::Vector3 toTarget = target->GetTransform().Position() - transform.Position();
    // At 60 frames a second the factor is 4 / 60, so about 7% of the gap closes per frame.
    const engine::Vector3 forward = engine::Vector3::Lerp(transform.Forward(), toTarget.Normalized(),
                                                          TurnRate * engine::Time::DeltaTime());
    // A blend of two opposite directions can cancel to zero, which gives no direction to look in.
    if (forward.SqrMagnitude() > 0.0f)
    {
        transform.SetRotation(engine::Quaternion::LookRotation(forward));
    }
    // The search state attacks below the range and this one leaves at or above it, so a target at
    // exactly the range does not flip the zombie between the two.
    if (toTarget.Magnitude() >= zombie.Range())
    {
        zombie.SetState<SearchingForTargetState>();
    }
}

void AttackState::OnStateExit()
{
    if (engine::Animator* animator = zombie.Animator())
    {
        animator->SetBool(Zombie::IsAttackingParameter(), false);
    }
}

} // namespace game
