/*
 * Runs the firing cycle as a routine that lives only while the trigger is held, with its progress
 * kept in members so that it resumes where it stopped. ShootingPass decides when to shoot, Fire
 * pairs the launch with the feedback, and InstantiateBullet prepares a pooled projectile. Derived
 * weapons change the launch or the number of launches by overriding the last two.
 */
#include "Scripts/Game/Weapons/Weapon.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"

namespace game
{

engine::Transform& Weapon::ProjectileSpawnPoint() const
{
    return projectileSpawnPoint ? *projectileSpawnPoint : GetTransform();
}

void Weapon::Awake()
{
    if (muzzleFlashPrefab.empty())
    {
        return;
    }
    engine::Transform& muzzle = ProjectileSpawnPoint();
    if (engine::GameObject* flash =
            engine::Templates::Instantiate(muzzleFlashPrefab, muzzle.Position(), muzzle.Rotation(), &muzzle))
    {
        muzzleFlash = flash->GetComponent<engine::ParticleSystem>();
    }
}

void Weapon::FireTrigger(bool value)
{
    // Called every frame with the trigger's state, so only a change acts; otherwise each frame
    // would start another routine.
    if (value && !isTriggerPressed)
    {
        isTriggerPressed = true;
        shootingRoutine = StartRoutine(HandleShooting());
    }
    else if (!value && isTriggerPressed)
    {
        isTriggerPressed = false;
        StopRoutine(shootingRoutine);
        shootingRoutine = {};
    }
}

void Weapon::UpdateWeaponCharacteristics(float damage, float newFireRate, float newReloadTime,
                                         float newInaccuracy)
{
    Damage = damage;
    fireRate = newFireRate;
    reloadTime = newReloadTime;
    inaccuracyAmount = newInaccuracy;
}

engine::Routine Weapon::HandleShooting()
{
    while (true)
    {
        ShootingPass();
        co_await engine::NextFrame{};
    }
}

// With 10 shots, the pass after the tenth only enters the reload and the one after that starts
// counting it. The shot timer is 0 by then, so the first shot of a new magazine waits a full
// fireRate again.
void Weapon::ShootingPass()
{
    if (currentShotCount < shotCount)
    {
        shootTimer += engine::Time::DeltaTime();
        // At 0.04 s a frame and a fireRate of 0.1, the third pass reaches 0.12 and fires; the
        // extra 0.02 is dropped.
        if (shootTimer >= fireRate)
        {
            Fire();
            shootTimer = 0.0f;
            currentShotCount += 1;
        }
    }
    else if (isReloading)
    {
        reloadTimer += engine::Time::DeltaTime();
        if (reloadTimer >= reloadTime)
        {
            isReloading = false;
            currentShotCount = 0;
        }
        // Raised after the state change, so on the completing pass listeners already see
        // IsReloading false and a shot count of 0. With a reloadTime of 1, half a second in
        // reports 0.75.
        onReload.Invoke((reloadTimer + 0.25f) / reloadTime);
    }
    else
    {
        isReloading = true;
        reloadTimer = 0.0f;
    }
}

void Weapon::Fire()
{
    InstantiateBullet();
    ShotFeedback();
}

void Weapon::ShotFeedback()
{
    ShakeManager::Shake(power, 0.3f);
    if (engine::ParticleSystem* flash = muzzleFlash.Get())
    {
        flash->Play();
    }
    sfx.Play();
    onFire.Invoke();
}

engine::Vector3 Weapon::AimPoint() const
{
    if (IEnemy* target = aimTarget.Get())
    {
        return target->Position();
    }
    return GetTransform().Position() + engine::Vector3::Forward() * 10.0f;
}

void Weapon::RotateGun(engine::Transform& projectile)
{
    engine::Random& random = randomStream ? *randomStream : engine::Random::Shared();
    // Drawn into separate locals because the order in which call arguments are evaluated is
    // unspecified; this way a given stream always yields the same spread.
    const float a = random.Range(-inaccuracyAmount, inaccuracyAmount);
    const float b = random.Range(-inaccuracyAmount, inaccuracyAmount);
    const float c = random.Range(-inaccuracyAmount, inaccuracyAmount);
    // The first and third angles get half the spread: an inaccuracy of 4 allows 2 degrees either
    // way there and 4 on the second.
    projectile.SetRotation(projectile.Rotation() * engine::Quaternion::Euler(a * 0.5f, b, c * 0.5f));
}

void Weapon::InstantiateBullet()
{
    engine::GameObject* object = PoolingManager::GetPooledObject(projectilePrefab);
    if (!object)
    {
        return;
    }
    Projectile* projectile = object->GetComponent<Projectile>();
    currentProjectile = projectile;
    engine::Transform& muzzle = ProjectileSpawnPoint();
    const engine::Vector3 muzzlePosition = muzzle.Position();
    object->transform.SetPosition(muzzlePosition);
    const engine::Vector3 direction = (AimPoint() - muzzlePosition).Normalized();
    const engine::Vector3 muzzleForward = muzzle.Forward();
    // The horizontal heading comes from the muzzle and only the vertical part from the aim
    // direction, so a shot leaves the way the gun points while still tilting towards a higher or
    // lower target.
    object->transform.SetRotation(
        engine::Quaternion::LookRotation(engine::Vector3{muzzleForward.x, direction.y, muzzleForward.z}));
    RotateGun(object->transform);
    if (projectile)
    {
        projectile->InitProjectile(Damage);
    }
    // Activation comes last: the projectile's OnEnable takes its sweep start from the position,
    // and a bullet its velocity from the rotation, so both must be final, spread included.
    object->SetActive(true);
}

} // namespace game
