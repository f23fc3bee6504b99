#pragma once
// Weapon: the gun a squad unit carries. It knows nothing of targeting: the unit names the target
// (SetTarget) and holds or releases the trigger every frame (FireTrigger). While the trigger is held a
// per-frame routine runs the fire-and-reload cycle; each shot launches a pooled projectile from the
// muzzle with a random spread, shakes the camera, flashes the muzzle, plays the shot sound and raises
// onFire. A released trigger freezes the cycle where it is (timers, shots fired, reload progress), so
// a reload only advances while the trigger is held.
//
// Each pass of the routine does exactly one thing: count towards the next shot while the magazine
// is not empty, or enter the reload, or count the reload (raising onReload with its progress).
// shootTimer is set to 0 after a shot rather than reduced by fireRate, so shots are at least
// fireRate apart and land on frame boundaries.
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/SFX/SFXIndependent.h"
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/effects/ParticleSystem.h"

#include <string>

namespace engine
{
class Transform;
class Random;
} // namespace engine

namespace game
{

class Weapon : public engine::Behaviour
{
public:
    static constexpr int DefaultShotCount = 10;

    // Authored.
    int shotCount = DefaultShotCount; // magazine size
    float range = 15.0f;              // world units: the unit presses the trigger only within it
    float power = 0.1f;               // camera shake strength of each shot
    SFXIndependent sfx;               // the shot sound
    std::string projectilePrefab;     // pooled projectile template path
    std::string animator;             // animation controller asset the owning unit installs
    std::string muzzleFlashPrefab;    // particle effect template path, made as a child of the muzzle
    engine::Transform* projectileSpawnPoint = nullptr; // the muzzle; the weapon's own transform when none

    // Run time, set through UpdateWeaponCharacteristics.
    float Damage = 0.0f;
    float fireRate = 0.1f;         // seconds between shots
    float reloadTime = 1.0f;       // seconds
    float inaccuracyAmount = 0.0f; // degrees: half-width of the spread

    // Raised once per shot.
    engine::Event<> onFire;
    // Raised on every reloading pass with (reloadTimer + 0.25) / reloadTime; can exceed 1 on the
    // completing pass.
    engine::Event<float> onReload;

    int ShotCount() const { return shotCount; }
    float Range() const { return range; }
    const std::string& ProjectilePrefab() const { return projectilePrefab; }
    const std::string& Animator() const { return animator; }
    engine::Transform& ProjectileSpawnPoint() const;
    bool IsReloading() const { return isReloading; }
    int CurrentShotCount() const { return currentShotCount; }
    bool IsTriggerPressed() const { return isTriggerPressed; }
    IEnemy* AimTarget() const { return aimTarget.Get(); }
    // The projectile launched last; none before the first shot or once it is destroyed.
    Projectile* CurrentProjectile() const { return currentProjectile.Get(); }
    engine::ParticleSystem* MuzzleFlash() const { return muzzleFlash.Get(); }

    void FireTrigger(bool value);
    void SetTarget(IEnemy* target) { aimTarget = EnemyHandle(target); }
    void UpdateWeaponCharacteristics(float damage, float newFireRate, float newReloadTime,
                                     float newInaccuracy);

    // Where a shot aims: the target's aim point, or 10 units ahead of the weapon along world forward.
    engine::Vector3 AimPoint() const;

    // The stream spread angles are drawn from: the world's shared stream unless a test gives its own.
    engine::Random* randomStream = nullptr;

protected:
    void Awake() override;

    virtual void InstantiateBullet();
    virtual void Fire();
    // Turns `projectile` by the random spread about its own axes.
    void RotateGun(engine::Transform& projectile);
    // The shake, flash, sound and notification of one shot.
    void ShotFeedback();

    engine::Routine HandleShooting();
    void ShootingPass();

    int currentShotCount = 0;
    float shootTimer = 0.0f;
    float reloadTimer = 0.0f;
    bool isReloading = false;
    bool isTriggerPressed = false;
    EnemyHandle aimTarget;
    engine::ObjectRef<Projectile> currentProjectile;
    engine::ObjectRef<engine::ParticleSystem> muzzleFlash;
    engine::RoutineHandle shootingRoutine;
};

} // namespace game
