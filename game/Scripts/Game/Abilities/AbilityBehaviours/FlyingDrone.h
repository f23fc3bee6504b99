#pragma once
// FlyingDrone: a combat drone that hovers over its unit and shoots at the first zombie of the enemy
// list (not the nearest) for 15 s, then rises away and is gone. Its hover point wobbles on 2D noise
// around a point `height` above the unit: side to side within floatingRadius, ahead of the unit only
// (never behind), up and down by up to noiseAmplitude. While no zombie is in the battle area it only
// hovers and its fire timer waits. It lives on after its unit died, following the body.

#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/SFX/SFX.h"
#include "Scripts/Helpers/Timer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/effects/ParticleSystem.h"

#include <string>

namespace game
{

class Projectile;

class FlyingDrone : public engine::Behaviour
{
public:
    static constexpr float LifeTime = 15.0f;
    static constexpr float LeaveHeight = 20.0f;
    static constexpr float LeaveTime = 2.0f;
    static constexpr float GrowTime = 0.6f;

    // Authored.
    engine::ObjectRef<engine::GameObject> shadow;
    float fireRate = 0.2f;         // seconds between shots
    float inaccuracyAmount = 0.2f; // degrees
    std::string bulletPrefab;      // pooled Bullet template
    engine::ObjectRef<engine::ParticleSystem> muzzleFlash;
    engine::ObjectRef<engine::GameObject> bulletSpawnPoint; // the muzzle; the drone itself when none
    SFX shootSfx;
    float height = 2.5f;
    float maxSpeed = 20.0f;
    float noiseScale = 0.1f;
    float noiseAmplitude = 2.0f;
    float floatingRadius = 1.5f;

    void Init(float damage, engine::ObjectRef<engine::GameObject> followTarget);

    float Damage() const { return damage; }
    engine::Vector3 TargetPoint() const { return targetPoint; }
    IEnemy* AimTarget() const { return aimTarget.Get(); }
    Projectile* CurrentProjectile() const;
    bool HasExpired() const { return expired; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual void InstantiateBullet();
    virtual void Fire();

private:
    void Move();
    void Shoot();
    void Expire();
    engine::Transform& Muzzle() const;

    float damage = 0.0f;
    engine::ObjectRef<engine::GameObject> followTarget;
    float heightNoiseOffset = 0.0f;
    float xNoiseOffset = 0.0f;
    float yNoiseOffset = 0.0f;
    engine::Vector3 targetPoint;
    EnemyHandle aimTarget;
    engine::ObjectRef<Projectile> currentProjectile;
    Timer fireTimer{0.2f};
    Timer expireTimer{LifeTime};
    engine::Subscription firing;
    engine::Subscription expiry;
    bool expired = false;
};

} // namespace game
