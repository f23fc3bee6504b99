#pragma once
// Bullet: a pooled projectile that flies straight along its forward axis at a fixed speed and damages
// what it hits. Its trigger volume counts only colliders tagged "Enemy"; the swept test and physical
// collisions count whatever their layers and the body meet.
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"

namespace game
{

class Bullet : public Projectile
{
public:
    // Authored: world units per second, never negative.
    float speed = 1800.0f;

protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void SpawnImpact(engine::GameObject& target, engine::Vector3 point, engine::Vector3 normal) override;
};

} // namespace game
