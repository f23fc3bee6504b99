/*
 * Each frame the drone moves, aims and ticks its fire timer, then ticks its life timer. The timers
 * are made in Awake, and their handlers are bound in OnEnable and dropped in OnDisable. Shoot
 * picks the aim target before the tick that leads to Fire and InstantiateBullet. Expire switches
 * the behaviour off and leaves the departure to a tween.
 */
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace game
{

void FlyingDrone::Init(float amount, engine::ObjectRef<engine::GameObject> target)
{
    damage = amount;
    followTarget = target;
}

Projectile* FlyingDrone::CurrentProjectile() const
{
    return currentProjectile.Get();
}

void FlyingDrone::Awake()
{
    // Built here so that the authored fireRate counts, and before OnEnable adds handlers to the
    // timers' onTrigger.
    fireTimer = Timer(fireRate);
    expireTimer = Timer(LifeTime);
    engine::Random& random = engine::Random::Shared();
    // Random starting offsets keep several drones from wobbling in step, and keep one drone's two
    // horizontal offsets from following the same noise.
    xNoiseOffset = static_cast<float>(random.Range(50, 500));
    yNoiseOffset = static_cast<float>(random.Range(50, 500));
    targetPoint = GetTransform().Position();
}

void FlyingDrone::OnEnable()
{
    firing = fireTimer.onTrigger.Add<&FlyingDrone::Fire>(this);
    expiry = expireTimer.onTrigger.Add<&FlyingDrone::Expire>(this);
    GetTransform().localScale = engine::Vector3::Zero();
    engine::Tween::Scale(GetTransform(), 1.0f, GrowTime).SetEase(engine::Ease::OutElastic);
}

void FlyingDrone::OnDisable()
{
    firing.Reset();
    expiry.Reset();
}

void FlyingDrone::Update()
{
    Move();
    Shoot();
    if (!expired)
    {
        expireTimer.Tick();
    }
}

void FlyingDrone::Move()
{
    const float deltaTime = engine::Time::DeltaTime();
    heightNoiseOffset += deltaTime;
    xNoiseOffset += 5.0f * deltaTime;
    yNoiseOffset += 5.0f * deltaTime;
    engine::Transform& transform = GetTransform();
    // Once the followed object is gone, targetPoint keeps its last value and the drone settles
    // there.
    if (engine::GameObject* followed = followTarget.Get())
    {
        const engine::Vector3 anchor = followed->transform.Position();
        const float h = engine::Random::PerlinNoise((anchor.x + heightNoiseOffset) * noiseScale,
                                                    (anchor.z + heightNoiseOffset) * noiseScale);
        const float a = engine::Random::PerlinNoise((anchor.x + xNoiseOffset) * noiseScale,
                                                    (anchor.z + xNoiseOffset) * noiseScale);
        const float b = engine::Random::PerlinNoise((anchor.x + yNoiseOffset) * noiseScale,
                                                    (anchor.z + yNoiseOffset) * noiseScale);
        // The offsets follow the world axes, whichever way the unit faces. With the default
        // values, h = 0.5 gives a height of 2.5 + 0.5 * 2 = 3.5, a = 0.75 gives 0.75 to the side,
        // and b = 0.5 gives 0.75 along z.
        targetPoint = anchor + engine::Vector3{0.0f, height + h * noiseAmplitude, 0.0f} +
                      engine::Vector3{(2.0f * a - 1.0f) * floatingRadius, 0.0f, b * floatingRadius};
    }
    // maxSpeed is a rate of closing the gap, not units per second: at 20, a frame of 1/60 s covers
    // a third of the remaining way, and one of 0.05 s or longer jumps straight to the point.
    transform.SetPosition(engine::Vector3::Lerp(transform.Position(), targetPoint,
                                                engine::Mathf::Clamp01(deltaTime * maxSpeed)));
    if (engine::GameObject* ground = shadow.Get())
    {
        const engine::Vector3 position = transform.Position();
        ground->transform.SetPosition({position.x, 0.1f, position.z});
    }
}

void FlyingDrone::Shoot()
{
    const auto& enemies = EnemyManager::EnemyList();
    // Only the first entry is looked at. If it is empty the drone neither turns nor ticks its fire
    // timer this frame.
    if (enemies.empty() || !enemies.front())
    {
        return;
    }
    aimTarget = enemies.front();
    engine::Transform& transform = GetTransform();
    const engine::Vector3 toTarget = (aimTarget->Position() - transform.Position()).Normalized();
    const engine::Vector3 forward = engine::Vector3::Lerp(
        transform.Forward(), toTarget, engine::Mathf::Clamp01(2.0f * engine::Time::DeltaTime()));
    // Blending two nearly opposite directions can give almost zero, which has no direction to look
    // along; the old rotation is then kept.
    if (forward.SqrMagnitude() > 1e-8f)
    {
        transform.SetRotation(engine::Quaternion::LookRotation(forward));
    }
    // Ticked last, so a shot fired by it uses the target and rotation of this frame.
    fireTimer.Tick();
}

engine::Transform& FlyingDrone::Muzzle() const
{
    engine::GameObject* muzzle = bulletSpawnPoint.Get();
    return muzzle ? muzzle->transform : GetTransform();
}

void FlyingDrone::InstantiateBullet()
{
    engine::GameObject* object = PoolingManager::GetPooledObject(bulletPrefab);
    IEnemy* target = aimTarget.Get();
    if (!object || !target)
    {
        return;
    }
    Projectile* projectile = object->GetComponent<Projectile>();
    currentProjectile = projectile;
    engine::Transform& muzzle = Muzzle();
    const engine::Vector3 muzzlePosition = muzzle.Position();
    object->transform.SetPosition(muzzlePosition);
    const engine::Vector3 direction = (target->Position() - muzzlePosition).Normalized();
    const engine::Vector3 muzzleForward = muzzle.Forward();
    // Only the slope comes from the target; the heading is the muzzle's. A muzzle forward of (0,
    // 0, 1) and a direction.y of -0.6 give (0, -0.6, 1), so shots go wide while the drone is still
    // turning.
    object->transform.SetRotation(
        engine::Quaternion::LookRotation(engine::Vector3{muzzleForward.x, direction.y, muzzleForward.z}));
    engine::Random& random = engine::Random::Shared();
    const float a = random.Range(-inaccuracyAmount, inaccuracyAmount);
    const float b = random.Range(-inaccuracyAmount, inaccuracyAmount);
    const float c = random.Range(-inaccuracyAmount, inaccuracyAmount);
    // The spread is full sideways and half in pitch and roll: the default 0.2 gives up to 0.2
    // degrees of yaw and 0.1 of pitch.
    object->transform.SetRotation(object->transform.Rotation() *
                                  engine::Quaternion::Euler(a * 0.5f, b, c * 0.5f));
    if (projectile)
    {
        projectile->InitProjectile(damage);
    }
    // Activated last, so the bullet wakes with its place, rotation and damage already set.
    object->SetActive(true);
}

void FlyingDrone::Fire()
{
    InstantiateBullet();
    shootSfx.Play();
    if (engine::ParticleSystem* flash = muzzleFlash.Get())
    {
        flash->Play();
    }
}

void FlyingDrone::Expire()
{
    expired = true;
    // Stops Update, whose Move would otherwise pull the drone back to its unit against the tween.
    SetEnabled(false);
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.Position();
    engine::ObjectRef<engine::GameObject> self = &GetGameObject();
    // LeaveHeight is a world height, not a distance to climb: from y = 5 the drone rises 15 units.
    engine::Tween::Move(transform, {position.x, LeaveHeight, position.z}, LeaveTime)
        .OnComplete(
            [self]
            {
                if (engine::GameObject* drone = self.Get())
                {
                    engine::World::Destroy(drone);
                }
            });
}

} // namespace game
