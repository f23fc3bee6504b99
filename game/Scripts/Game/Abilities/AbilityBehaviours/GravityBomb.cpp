/*
 * A collision with the ground starts the one Explosion routine, which carries the bomb through its
 * rest, the blast and pull, and the final damage. Before that, OnEnable holds the collider back
 * and Arm returns it. Init supplies the values that Explosion reads later, so it has to come
 * before the landing.
 */
#include "Scripts/Game/Abilities/AbilityBehaviours/GravityBomb.h"

#include "Generated/TagIds.h"
#include "Scripts/Game/Abilities/AbilitySolver.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Helpers/FXHelper.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

#include <array>

namespace game
{

void GravityBomb::Init(std::string effect, float blastRadius, float effectRadius, float amount)
{
    explosionFx = std::move(effect);
    radius = blastRadius;
    // fxRadius divides radius in Explosion, so zero or a negative value is replaced by 1.
    fxRadius = effectRadius > 0.0f ? effectRadius : 1.0f;
    damage = amount;
}

void GravityBomb::Awake()
{
    // References set on the template win; only empty ones are looked up on the bomb's own object.
    if (!rb)
    {
        rb = GetGameObject().GetComponent<engine::Rigidbody>();
    }
    if (!bombCollider)
    {
        bombCollider = GetGameObject().GetComponent<engine::Collider>();
    }
}

void GravityBomb::OnEnable()
{
    // With no delay the collider is left as it is and takes part from the start.
    if (engine::Collider* collider = bombCollider.Get(); collider && armDelay > 0.0f)
    {
        collider->SetEnabled(false);
        StartRoutine(Arm());
    }
}

engine::Routine GravityBomb::Arm()
{
    co_await engine::WaitForSeconds{armDelay};
    if (engine::Collider* collider = bombCollider.Get())
    {
        collider->SetEnabled(true);
    }
}

void GravityBomb::OnCollisionEnter(const engine::Collision& collision)
{
    // Touching anything else does not set the bomb off, and triggered keeps a second ground
    // contact from starting another explosion.
    if (triggered || !collision.collider || !collision.OtherGameObject().CompareTag(TagIds::Ground))
    {
        return;
    }
    triggered = true;
    // It lies where it came down: with nothing to roll it to a halt it would roll on past its aim.
    if (engine::Rigidbody* body = rb.Get())
    {
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    StartRoutine(Explosion());
}

engine::Routine GravityBomb::Explosion()
{
    co_await engine::WaitForSeconds{LieTime};

    activationSFX.Play();
    if (engine::Rigidbody* body = rb.Get())
    {
        body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
        // From here physics no longer moves the bomb, so it stays at the centre read below during
        // the pull.
        body->isKinematic = true;
    }
    const engine::Vector3 center = GetTransform().Position();
    if (!explosionFx.empty())
    {
        if (engine::GameObject* blast = engine::Templates::Instantiate(
                explosionFx, center, engine::Quaternion::Identity(), FXHelper::FXHolder()))
        {
            // A radius of 4 with an fxRadius of 2 doubles the effect's size.
            const float scale = radius / fxRadius;
            blast->transform.localScale = {scale, scale, scale};
        }
    }
    // The victims are copied out because the collider buffer is shared and another check may
    // overwrite it during the pull.
    std::array<engine::ObjectRef<Character>, AbilitySolver::AbilityCheckCapacity> victims;
    std::size_t count = 0;
    const int found = AbilitySolver::OverlapSphere(center, radius, engine::Physics::AllLayers);
    const AbilitySolver::ColliderBuffer& colliders = AbilitySolver::AbilityCheckColliders();
    for (int i = 0; i < found; ++i)
    {
        engine::GameObject& object = colliders[static_cast<std::size_t>(i)]->GetGameObject();
        if (!object.CompareTag(TagIds::Enemy))
        {
            continue;
        }
        if (Character* character = object.GetComponent<Character>())
        {
            victims[count++] = character;
            // InExpo starts slowly and ends fast, so victims snap into the centre just before the
            // damage.
            engine::Tween::Move(object.transform, center, PullTime).SetEase(engine::Ease::InExpo);
        }
    }

    co_await engine::WaitForSeconds{PullTime};

    // Nothing below waits again, so the routine still gets through the whole damage loop after
    // asking for the bomb's removal.
    engine::World::Destroy(&GetGameObject());
    ShakeManager::Shake(ShakePower, ShakeTime);
    for (std::size_t i = 0; i < count; ++i)
    {
        // A victim whose object went away during the pull is skipped.
        if (Character* victim = victims[i].Get())
        {
            victim->Damage(damage);
        }
    }
}

} // namespace game
