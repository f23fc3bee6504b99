/*
 * Lets the base weapon launch the projectile, then gives a homing one its target.
 */
#include "Scripts/Game/Weapons/SniperRiffle.h"

#include "Scripts/Game/Weapons/Projectiles/SelfAimingBullet.h"

namespace game
{

void SniperRiffle::InstantiateBullet()
{
    Weapon::InstantiateBullet();
    IEnemy* target = AimTarget();
    if (!target)
    {
        return;
    }
    if (auto* bullet = dynamic_cast<SelfAimingBullet*>(CurrentProjectile()))
    {
        // Must follow the launch: SetTarget measures from the bullet's current position.
        bullet->SetTarget(target);
    }
}

} // namespace game
