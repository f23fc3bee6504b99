#pragma once
// Rocket: a projectile created fresh under the FX holder and thrown on a ballistic arc by the rocket
// launcher. It faces along its flight and explodes at its first impact: the smoke trail is let go to
// linger, the camera shakes, and everything with health inside damageRadius is hurt, squad members
// included (there is no friend-or-foe test). The splash query writes into the shared
// AbilitySolver::AbilityCheckColliders buffer, so at most 30 colliders are hit and an object with
// several colliders in the sphere is hit once per collider. The rocket then destroys itself.
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"

namespace game
{

class Rocket : public Projectile
{
public:
    // Authored: world units.
    float damageRadius = 3.0f;
    // Authored child object: the smoke trail, released at the explosion and destroyed 5 seconds later.
    engine::GameObject* trailEffect = nullptr;

    static constexpr float TrailLingerSeconds = 5.0f;

    void SetVelocity(engine::Vector3 velocity);

    // Damage to every IDamageable among the colliders of all layers touching the sphere.
    void DamageInRadius(engine::Vector3 point, float radius);

protected:
    void Update() override;
    void SpawnImpact(engine::GameObject& target, engine::Vector3 point, engine::Vector3 normal) override;

private:
    bool exploded = false;
};

} // namespace game
