/*
 * Init arms the car, and from then on Update ticks the fuse, spins the lamp, steers and measures
 * the distance. The fuse and the distance check both end in Explode, where hadExploded lets only
 * the first call through. The growth and the blinking start in OnEnable and do not wait for Init.
 */
#include "Scripts/Game/Abilities/AbilityBehaviours/ExplosiveToyCar.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace game
{

void ExplosiveToyCar::Init(std::string effect, engine::ObjectRef<engine::GameObject> targetObject,
                           float amount)
{
    explosionEffect = std::move(effect);
    target = targetObject;
    damage = amount;
    // Replaced before the handler is added, because onTrigger belongs to the timer.
    explosionTimer = Timer(FuseTime);
    fuse = explosionTimer.onTrigger.Add<&ExplosiveToyCar::Explode>(this);
    armed = true;
}

engine::Vector3 ExplosiveToyCar::TargetPosition() const
{
    if (engine::GameObject* followed = target.Get())
    {
        return followed->transform.Position();
    }
    // This point moves along with the car: the squared distance stays 100, never below 1.5, so
    // without a target only the fuse sets it off.
    return GetTransform().Position() + engine::Vector3::Forward() * 10.0f;
}

void ExplosiveToyCar::OnEnable()
{
    StartRoutine(LightAnimation());
    GetTransform().localScale = engine::Vector3::Zero();
    engine::Tween::Scale(GetTransform(), 1.0f, GrowTime).SetEase(engine::Ease::OutElastic);
}

void ExplosiveToyCar::Update()
{
    if (hadExploded || !armed)
    {
        return;
    }
    explosionTimer.Tick();
    // The tick may just have called Explode; a car that is being destroyed must not steer or
    // explode again.
    if (hadExploded)
    {
        return;
    }
    if (engine::GameObject* spinning = lamp.Get())
    {
        spinning->transform.localRotation =
            spinning->transform.localRotation *
            engine::Quaternion::AngleAxis(rotationSpeed * engine::Time::DeltaTime(), engine::Vector3::Up());
    }
    const engine::Vector3 destination = TargetPosition();
    if (engine::NavMeshAgent* agent = navMeshAgent.Get())
    {
        agent->SetDestination(destination);
    }
    // A squared distance of 1.5 is about 1.22 units, height difference included.
    if ((GetTransform().Position() - destination).SqrMagnitude() < ReachedSquaredDistance)
    {
        Explode();
    }
}

// On the first run isOn is false, so the lights start off, come on after 0.3 s and repeat every
// 0.6 s.
engine::Routine ExplosiveToyCar::LightAnimation()
{
    while (true)
    {
        if (engine::GameObject* lights = lightsHolder.Get())
        {
            lights->SetActive(isOn);
        }
        isOn = !isOn;
        co_await engine::WaitForSeconds{LampInterval};
    }
}

void ExplosiveToyCar::Explode()
{
    if (hadExploded)
    {
        return;
    }
    fuse.Reset();
    hadExploded = true;
    const engine::Vector3 position = GetTransform().Position();
    if (!explosionEffect.empty())
    {
        if (engine::GameObject* blast = PoolingManager::GetPooledObject(explosionEffect))
        {
            blast->transform.SetPosition(position);
            blast->SetActive(true);
        }
    }
    // Collected first: a zombie that dies leaves the list while the blast is still being dealt.
    std::vector<EnemyHandle> victims;
    for (const EnemyHandle& enemy : EnemyManager::EnemyList())
    {
        IEnemy* zombie = enemy.Get();
        if (zombie && engine::Vector3::Distance(zombie->Position(), position) < explosionRadius)
        {
            victims.push_back(enemy);
        }
    }
    for (const EnemyHandle& victim : victims)
    {
        // Checked again, since damage to an earlier victim may have removed this one.
        if (IEnemy* zombie = victim.Get())
        {
            zombie->Damage(damage);
        }
    }
    engine::World::Destroy(&GetGameObject());
}

} // namespace game
