/*
 * Sets the body's velocity once on activation and leaves the flight to physics. Trigger hits are
 * turned into a point and a normal here, and hits from the base class's sweep and collisions
 * arrive at the same SpawnImpact, which deals the damage.
 */
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"

#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/IDamageable.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

void Bullet::OnEnable()
{
    Projectile::OnEnable();
    if (myRigidbody)
    {
        // The heading is read only now, so a launcher must turn the bullet before activating it.
        myRigidbody->SetVelocity(GetTransform().Forward() * speed);
    }
}

void Bullet::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& otherObject = other.GetGameObject();
    if (!otherObject.CompareTag(TagIds::Enemy))
    {
        return;
    }
    const engine::Vector3 position = GetTransform().Position();
    const engine::Vector3 point = other.ClosestPoint(position);
    // A trigger reports no surface normal; the direction from the enemy's position to the bullet
    // stands in for it.
    const engine::Vector3 normal = (position - otherObject.transform.Position()).Normalized();
    SpawnImpact(otherObject, point, normal);
}

void Bullet::SpawnImpact(engine::GameObject& target, engine::Vector3 point, engine::Vector3 normal)
{
    // This may already deactivate the bullet; the damage below is still dealt for that last hit.
    Projectile::SpawnImpact(target, point, normal);
    if (!CanDealDamage)
    {
        return;
    }
    if (IDamageable* damageable = FindDamageable(target))
    {
        damageable->Damage(Damage);
    }
}

} // namespace game
