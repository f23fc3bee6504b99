/*
 * Turns the rocket along its velocity each frame and replaces the repeated impacts of the base
 * class with a single explosion. The first hit frees the trail, shakes the camera, runs the base
 * impact, deals splash damage and then destroys the object, so a rocket serves for one flight.
 */
#include "Scripts/Game/Weapons/Projectiles/Rocket.h"

#include "Scripts/Game/Abilities/AbilitySolver.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Characters/IDamageable.h"
#include "Scripts/Helpers/FXHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

void Rocket::SetVelocity(engine::Vector3 velocity)
{
    if (myRigidbody)
    {
        myRigidbody->SetVelocity(velocity);
    }
}

void Rocket::Update()
{
    Projectile::Update();
    if (!myRigidbody)
    {
        return;
    }
    const engine::Vector3 velocity = myRigidbody->Velocity();
    // A body almost at rest has no usable direction, so the last facing is kept.
    if (velocity.SqrMagnitude() > 1e-8f)
    {
        GetTransform().SetRotation(engine::Quaternion::LookRotation(velocity.Normalized()));
    }
}

void Rocket::SpawnImpact(engine::GameObject& target, engine::Vector3 point, engine::Vector3 normal)
{
    // The swept test, a collision and a trigger can all report in one frame; one explosion only.
    if (exploded)
    {
        return;
    }
    // Set before anything else and never cleared, since the object does not outlive its explosion.
    exploded = true;
    if (trailEffect)
    {
        // The trail is a child, so it must change parent before the rocket is destroyed or it
        // would vanish with it.
        trailEffect->transform.SetParent(FXHelper::FXHolder());
        engine::World::Destroy(trailEffect, TrailLingerSeconds);
        trailEffect = nullptr;
    }
    ShakeManager::Shake(1.0f, 0.3f);
    Projectile::SpawnImpact(target, point, normal);
    // A rocket that has left the enemy area still explodes visibly but hurts nobody.
    if (CanDealDamage)
    {
        DamageInRadius(point, damageRadius);
    }
    engine::World::Destroy(&GetGameObject());
}

void Rocket::DamageInRadius(engine::Vector3 point, float radius)
{
    const int count = AbilitySolver::OverlapSphere(point, radius, engine::Physics::AllLayers);
    AbilitySolver::ColliderBuffer& colliders = AbilitySolver::AbilityCheckColliders();
    // Only the first `count` entries belong to this query; the shared buffer may hold older ones
    // behind them.
    for (int i = 0; i < count; ++i)
    {
        if (IDamageable* damageable = FindDamageable(colliders[static_cast<std::size_t>(i)]->GetGameObject()))
        {
            damageable->Damage(Damage);
        }
    }
}

} // namespace game
