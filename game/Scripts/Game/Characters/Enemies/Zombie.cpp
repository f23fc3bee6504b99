/*
 * Runs one zombie from waking to its return to the pool. Awake hooks up the model and starts the
 * search state; from then on the states decide where it walks and when it swings, while the
 * animation's "Attack" event calls Attack to deal the damage. The target is shared: SwitchTarget
 * sets it, and both the states and Attack read it. Die shuts the zombie down step by step, and
 * ReInit undoes that for the next use.
 */
#include "Scripts/Game/Characters/Enemies/Zombie.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/AttackState.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/DieState.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/SearchingForTargetState.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

namespace
{
// Kept in the world's state rather than in a plain static, so listeners belong to one world.
struct ZombieNotifications
{
    engine::Event<> anyDie;
};
} // namespace

engine::Event<>& Zombie::onAnyDie()
{
    return engine::WorldState<ZombieNotifications>::Get().anyDie;
}

int Zombie::ForwardSpeedParameter()
{
    // Hashed on the first call only; later calls from any zombie reuse the number.
    static const int id = engine::Animator::StringToHash("Forward Speed");
    return id;
}

int Zombie::DeathIndexParameter()
{
    static const int id = engine::Animator::StringToHash("Death Index");
    return id;
}

int Zombie::AttackIndexParameter()
{
    static const int id = engine::Animator::StringToHash("Attack Index");
    return id;
}

int Zombie::IsAttackingParameter()
{
    static const int id = engine::Animator::StringToHash("Is Attacking");
    return id;
}

engine::Vector3 Zombie::Position() const
{
    return GetTransform().Position() + heightOffset;
}

void Zombie::InitStateDictionary()
{
    AddState<SearchingForTargetState>(*this);
    AddState<DieState>(*this);
    AddState<AttackState>(*this);
}

void Zombie::Awake()
{
    Character::Awake();
    myCollider = GetGameObject().GetComponent<engine::Collider>();
    SetAnimator(anim.Get());
    if (engine::Animator* model = anim.Get())
    {
        model->AddEventHandler<&Zombie::Attack>("Attack", this);
    }
    rigidbody = GetGameObject().GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rigidbody.Get())
    {
        // Forces and collisions do not move a kinematic body, so physics does not compete with the
        // agent over the position.
        body->isKinematic = true;
    }
    SetState<SearchingForTargetState>();
}

void Zombie::OnEnable()
{
    Character::OnEnable();
    // Drawn anew on every activation. The scale is assigned, not multiplied, so repeated revivals
    // do not make it drift.
    const float scale = engine::Random::Shared().Range(0.9f, 1.1f);
    GetTransform().localScale = {scale, scale, scale};
}

void Zombie::OnDestroy()
{
    Character::OnDestroy();
    // Covers a zombie destroyed without dying first; Die makes the same call for the others.
    EnemyManager::RemoveEnemy(this);
}

void Zombie::Update()
{
    Character::Update();
    if (engine::Animator* model = Animator())
    {
        engine::NavMeshAgent* navigation = Agent();
        // Uses the agent's velocity rather than its speed setting, so the animation follows the
        // actual movement; without an agent it is 0.
        model->SetFloat(ForwardSpeedParameter(), navigation ? navigation->Velocity().Magnitude() : 0.0f);
    }
}

void Zombie::ReInit()
{
    Character::ReInit();
    // A copy whose Awake has not run yet has no cached collider.
    if (!myCollider)
    {
        myCollider = GetGameObject().GetComponent<engine::Collider>();
    }
    if (engine::Collider* body = myCollider.Get())
    {
        // Die switched it off.
        body->SetEnabled(true);
    }
    // A copy the pool has just made has not run its creation step: its state table is still empty
    // and that step makes the switch once the spawner activates it.
    if (GetState<SearchingForTargetState>())
    {
        SetState<SearchingForTargetState>();
    }
    if (engine::NavMeshAgent* navigation = Agent())
    {
        // This scales the speed already there, so the speed must be set afresh before each
        // revival; otherwise the factors pile up, 1.2 twice giving 1.44.
        navigation->speed *= engine::Random::Shared().Range(0.8f, 1.2f);
    }
}

void Zombie::SwitchTarget()
{
    target.Reset();
    const engine::Vector3 position = GetTransform().Position();
    Character* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const engine::ObjectRef<Unit>& reference : UnitManager::Units())
    {
        Unit* unit = reference.Get();
        if (!unit || unit->IsDead())
        {
            continue;
        }
        const float distance = engine::Vector3::Distance(unit->GetTransform().Position(), position);
        // The first living unit is taken without comparing, so the initial distance of 0 never
        // counts.
        if (!nearest || distance < nearestDistance)
        {
            nearest = unit;
            nearestDistance = distance;
        }
    }
    target = nearest;
}

void Zombie::Attack()
{
    // A hit frame can still arrive after death. Without this check the last line of the method
    // would put a dead zombie back to searching.
    if (currentState == GetState<DieState>())
    {
        return;
    }
    Character* victim = target.Get();
    // The target may have moved away since the swing began, so the reach is checked again; exactly
    // at the range still hits.
    if (victim && !victim->IsDead() &&
        engine::Vector3::Distance(victim->GetTransform().Position(), GetTransform().Position()) <= Range())
    {
        // Picks the variant for the next swing.
        if (engine::Animator* model = Animator())
        {
            model->SetInteger(AttackIndexParameter(),
                              engine::Random::Shared().Range(0, AttackState::AttackVariants));
        }
        victim->Damage(stats.MeleeDamage);
        // A surviving victim keeps the zombie in its present state, so it goes on swinging.
        if (!victim->IsDead())
        {
            return;
        }
    }
    // Reached when there is no target, when it is dead or out of reach, or when this blow killed
    // it.
    SwitchTarget();
    SetState<SearchingForTargetState>();
}

void Zombie::Die()
{
    if (engine::Animator* model = Animator())
    {
        // The upper bound is exclusive, so the index is 0 or 1.
        model->SetInteger(DeathIndexParameter(), engine::Random::Shared().Range(0, 2));
    }
    // Switched before any listener runs, so Attack already ignores hit frames; leaving AttackState
    // also lowers the attack flag.
    SetState<DieState>();
    onAnyDie().Invoke();
    // The zombie leaves the enemy lists before anyone hears of its death: units retarget among the
    // rest, and the level may be declared cleared first.
    EnemyManager::RemoveEnemy(this);
    if (engine::Collider* body = myCollider.Get())
    {
        body->SetEnabled(false);
    }
    Character::Die();
    if (!deathEffectPrefab.empty())
    {
        if (engine::GameObject* effect = PoolingManager::GetPooledObject(deathEffectPrefab))
        {
            // Placed before it is activated, so the effect does not start where it was last used.
            effect->transform.SetPosition(GetTransform().Position());
            effect->SetActive(true);
        }
    }
    StartRoutine(ReturnToPool());
}

engine::Routine Zombie::ReturnToPool()
{
    // Real time keeps the delay the same when game time is slowed or paused.
    co_await engine::WaitForSecondsRealtime{ReturnToPoolDelay};
    GetGameObject().SetActive(false);
}

} // namespace game
