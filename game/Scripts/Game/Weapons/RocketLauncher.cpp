/*
 * Plans an arc to the aim point, raises it if needed, solves the launch velocity and gives it to a
 * newly created rocket. The aim point is read once, so height and velocity are worked out for the
 * same target.
 */
#include "Scripts/Game/Weapons/RocketLauncher.h"

#include "Scripts/Game/Weapons/Projectiles/Rocket.h"
#include "Scripts/Helpers/FXHelper.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"

namespace game
{

float RocketLauncher::ArcHeight(engine::Vector3 muzzlePosition, engine::Vector3 target) const
{
    const float distance = engine::Vector3::Distance(muzzlePosition, target);
    const float k = 1.0f - distance / range;
    // With heights 1 and 5 and range 15, a target at 7.5 gives k = 0.5 and a height of 3; at 30, k
    // is -1 and the height 9.
    return maxHeight + k * minHeight - k * maxHeight;
}

void RocketLauncher::InstantiateBullet()
{
    aimPoint = AimPoint();
    engine::Transform& muzzle = ProjectileSpawnPoint();
    const engine::Vector3 muzzlePosition = muzzle.Position();
    const float height = LaunchData::ClearingHeight(muzzlePosition, aimPoint,
                                                    ArcHeight(muzzlePosition, aimPoint), ApexClearance);
    launchData = LaunchData::CalculateLaunchData(muzzlePosition, aimPoint, height);
    engine::GameObject* object = engine::Templates::Instantiate(projectilePrefab, muzzlePosition,
                                                                muzzle.Rotation(), FXHelper::FXHolder());
    if (!object)
    {
        return;
    }
    auto* rocket = object->GetComponent<Rocket>();
    // Replaces the base class's launch entirely, so the last projectile has to be recorded here
    // too.
    currentProjectile = rocket;
    if (rocket)
    {
        rocket->InitProjectile(Damage);
        rocket->SetVelocity(launchData.InitialVelocity);
    }
}

} // namespace game
