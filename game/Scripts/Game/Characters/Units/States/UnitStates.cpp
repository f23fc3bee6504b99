/*
 * Runs a squad unit's behaviour frame by frame: the hooks of each state act on one shared Unit
 * through its agent, animator, weapon and melee detector. The shooting states work out the trigger
 * anew every frame and let go of it on leaving. Agent and animator settings outlive the state that
 * changed them, so an exit or the next enter has to put them back. The unit's parts are tested for
 * null where they are used, so a unit lacking one still passes through its states.
 */
#include "Scripts/Game/Characters/Units/States/UnitStates.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Game/Cover/ZombieDetector.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
// Holds the trigger exactly while the unit has a target within its weapon's range.
void AimTrigger(Unit& unit)
{
    game::Weapon* weapon = unit.Weapon();
    if (!weapon)
    {
        return;
    }
    IEnemy* target = unit.CurrentTarget();
    // The range is inclusive: with a range of 10, a target exactly 10 away is fired at. The result
    // is passed on when false too, which lets go of the trigger in the frame the target dies or
    // steps out of range.
    const bool inRange =
        target && target->IsAlive() &&
        engine::Vector3::Distance(unit.GetTransform().Position(), target->Position()) <= weapon->Range();
    weapon->FireTrigger(inRange);
}

// AimTrigger is no longer called once a shooting state is left, so a trigger it last held down
// would stay down without this.
void ReleaseTrigger(Unit& unit)
{
    if (game::Weapon* weapon = unit.Weapon())
    {
        weapon->FireTrigger(false);
    }
}

void FaceUnlessReloading(Unit& unit)
{
    game::Weapon* weapon = unit.Weapon();
    // A reloading unit keeps its heading; a unit without a weapon still turns.
    if (!weapon || !weapon->IsReloading())
    {
        unit.LookAtTarget();
    }
}

// Chooses whether the agent may turn the body along its path. States that turn it only through
// LookAtTarget switch this off, or the two would pull against each other.
void SetTurnsBody(Unit& unit, bool value)
{
    if (engine::NavMeshAgent* agent = unit.Agent())
    {
        agent->updateRotation = value;
    }
}
} // namespace

UnitState::UnitState(Unit& controller) : State(controller), unit(controller) {}

void ShootState::OnStateEnter()
{
    // SwitchTarget may find nobody and only start waiting, so the state has to cope with having no
    // target.
    if (!unit.CurrentTarget())
    {
        unit.SwitchTarget();
    }
    SetTurnsBody(unit, false);
}

void ShootState::OnStateUpdate()
{
    AimTrigger(unit);
    FaceUnlessReloading(unit);
}

void ShootState::OnStateExit()
{
    ReleaseTrigger(unit);
    SetTurnsBody(unit, true);
}

void RunToCoverState::OnStateEnter()
{
    // This either schedules a run after a delay or, with no cover free, switches to
    // ShootNoCoverState from inside this enter. The update therefore accepts a missing cover.
    if (!unit.Cover())
    {
        unit.HandleCoverChange();
    }
    SetTurnsBody(unit, true);
}

void RunToCoverState::OnStateUpdate()
{
    game::Cover* cover = unit.Cover();
    engine::NavMeshAgent* agent = unit.Agent();
    if (!cover || !agent)
    {
        return;
    }
    const engine::Vector3 coverPosition = cover->GetTransform().Position();
    // Sent every frame, so the run follows a cover that moves.
    if (agent->IsActiveAndEnabled())
    {
        agent->SetDestination(coverPosition);
    }
    // The agent's stopping distance serves as the arrival radius: at 1.0, a unit 0.9 away switches
    // and one exactly 1.0 away does not. At 0 the test could never pass, which is why
    // ShootNoCoverState sets 1.0 when it is left.
    if (engine::Vector3::Distance(unit.GetTransform().Position(), coverPosition) < agent->stoppingDistance &&
        !unit.IsDead())
    {
        unit.SetState<ShootState>();
    }
}

int MeleeFightState::MeleeAttackParameter()
{
    static const int id = engine::Animator::StringToHash("Melee Attack");
    return id;
}

int MeleeFightState::IsMeleeCombatParameter()
{
    static const int id = engine::Animator::StringToHash("Is Melee Combat");
    return id;
}

void MeleeFightState::OnStateEnter()
{
    if (game::ZombieDetector* detector = unit.ZombieDetector())
    {
        targetEnemy = EnemyHandle(detector->FirstEnemy());
    }
    if (engine::NavMeshAgent* agent = unit.Agent())
    {
        // Speed 0 holds the unit in place without touching its destination.
        agent->speed = 0.0f;
    }
    SetTurnsBody(unit, false);
    if (engine::Animator* animator = unit.Animator())
    {
        animator->SetBool(IsMeleeCombatParameter(), true);
    }
}

void MeleeFightState::OnStateUpdate()
{
    // The timer is tested before it grows and is reset even when nobody is there to hit. With an
    // interval of 0.8 and frames of 0.5 s it reads 0, 0.5, then 1.0, so the third update strikes;
    // the 0.2 left over is dropped.
    if (timer >= hitInterval)
    {
        game::ZombieDetector* detector = unit.ZombieDetector();
        IEnemy* first = detector ? detector->FirstEnemy() : nullptr;
        if (first)
        {
            targetEnemy = EnemyHandle(first);
            // Taken before the damage, which may kill the enemy and set off its death handlers.
            const engine::Vector3 toTarget = first->Position() - unit.GetTransform().Position();
            first->Damage(unit.Stats().MeleeDamage);
            if (engine::ParticleSystem* slash = unit.MeleeSlashEffect())
            {
                const engine::Vector3 flat{toTarget.x, 0.0f, toTarget.z};
                // Standing on the same spot leaves no direction to look in, so the effect keeps
                // its last rotation.
                if (flat.SqrMagnitude() > 1e-6f)
                {
                    slash->GetTransform().SetRotation(engine::Quaternion::LookRotation(flat));
                }
                slash->Play();
            }
            // Read back through the handle because the blow may have destroyed the enemy; then the
            // spark is skipped.
            if (IEnemy* hit = targetEnemy.Get())
            {
                if (engine::ParticleSystem* spark = unit.MeleeHitEffect())
                {
                    spark->GetTransform().SetPosition(hit->Position());
                    spark->Play();
                }
            }
            if (engine::Animator* animator = unit.Animator())
            {
                animator->SetTrigger(MeleeAttackParameter());
            }
            unit.HitSfx().Play();
        }
        timer = 0.0f;
    }
    timer += engine::Time::DeltaTime();
    unit.LookAtTarget();
}

void MeleeFightState::OnStateExit()
{
    if (engine::NavMeshAgent* agent = unit.Agent())
    {
        agent->speed = unit.Stats().MovementSpeed;
    }
    SetTurnsBody(unit, true);
    if (engine::Animator* animator = unit.Animator())
    {
        animator->SetBool(IsMeleeCombatParameter(), false);
    }
}

void ShootNoCoverState::OnStateEnter()
{
    if (!unit.CurrentTarget())
    {
        unit.SwitchTarget();
    }
    if (engine::NavMeshAgent* agent = unit.Agent())
    {
        agent->stoppingDistance = 0.0f;
        // Every update scales from this saved speed. Scaling agent->speed itself would compound
        // the slowdown frame after frame.
        enterSpeed = agent->speed;
    }
    SetTurnsBody(unit, true);
}

void ShootNoCoverState::OnStateUpdate()
{
    engine::NavMeshAgent* agent = unit.Agent();
    if (engine::Transform* rig = CoverManager::gameMovement(); rig && agent)
    {
        const engine::Vector3 g = rig->Position();
        const float posX = unit.PosX();
        // Outer lanes stand further forward. With the rig at z 20, lane 0 gets z 12 and lanes -2
        // and 2 both get z 14.
        const engine::Vector3 spot{posX, g.y, g.z - FormationDepth + std::fabs(posX)};
        if (agent->IsActiveAndEnabled())
        {
            agent->SetDestination(spot);
        }
        const float distance = engine::Vector3::Distance(unit.GetTransform().Position(), spot);
        // A unit 1.95 away moves at half of enterSpeed.
        agent->speed = enterSpeed * engine::Mathf::Clamp01(distance / SlowDownDistance);
    }
    AimTrigger(unit);
    FaceUnlessReloading(unit);
}

void ShootNoCoverState::OnStateExit()
{
    ReleaseTrigger(unit);
    if (engine::NavMeshAgent* agent = unit.Agent())
    {
        agent->stoppingDistance = 1.0f;
        // The last update may have left the speed near 0, which the next state would inherit.
        agent->speed = enterSpeed;
    }
}

void RunThroughGatesState::OnStateEnter()
{
    SetTurnsBody(unit, true);
    ReleaseTrigger(unit);
}

void RunThroughGatesState::OnStateUpdate()
{
    engine::NavMeshAgent* agent = unit.Agent();
    engine::Transform& body = unit.GetTransform();
    const engine::Vector3 position = body.Position();
    if (cheering)
    {
        // Facing back down the road, toward the camera that follows the squad.
        const engine::Quaternion facing = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
        // Dividing the step by the remaining angle makes the turn even: 90 degrees to go and a
        // 0.02 s frame give 7.2 / 90 = 0.08 of the way. The cap at 1 prevents overshooting.
        const float angle = engine::Quaternion::Angle(body.Rotation(), facing);
        if (angle > 0.5f)
        {
            const float step = TurnSpeed * engine::Time::DeltaTime();
            body.SetRotation(
                engine::Quaternion::Slerp(body.Rotation(), facing, std::min(1.0f, step / angle)));
        }
        return;
    }
    // A free run aims 4 units ahead of wherever the unit is, so it never arrives. For a line
    // already passed, say 50 with the unit at 52, the maximum gives 52 and a distance of 0, which
    // ends the run at once.
    const float aheadZ = stopping ? std::max(stopZ, position.z) : position.z + 4.0f;
    // A line beyond the walkable road is never reached: standing still on the way counts as there.
    const float step = engine::Time::DeltaTime();
    // In a 0.02 s frame, less than 0.004 units forward counts as still. One frame of better
    // progress starts the count again.
    const bool still = position.z - lastZ < StillSpeed * step;
    stillSeconds = still ? stillSeconds + step : 0.0f;
    lastZ = position.z;
    if (stopping && (aheadZ - position.z < ArrivalDistance || stillSeconds > StillArrival))
    {
        cheering = true;
        SetTurnsBody(unit, false);
        if (agent && agent->IsActiveAndEnabled())
        {
            // Without this the agent would walk on to its last destination while the unit cheers.
            agent->SetDestination(position);
        }
        if (engine::Animator* animator = unit.Animator())
        {
            animator->SetBool(IsCheeringParameter(), true);
        }
        return;
    }
    if (agent && agent->IsActiveAndEnabled())
    {
        if (stopping)
        {
            // On the line, not a step short of it.
            agent->stoppingDistance = 0.0f;
        }
        agent->SetDestination({unit.PosX(), position.y, aheadZ});
    }
}

void RunThroughGatesState::StopAt(float z)
{
    stopZ = z;
    stopping = true;
}

int RunThroughGatesState::IsCheeringParameter()
{
    static const int id = engine::Animator::StringToHash("Is Cheering");
    return id;
}

} // namespace game
