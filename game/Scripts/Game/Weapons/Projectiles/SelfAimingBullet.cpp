#include "Scripts/Game/Weapons/Projectiles/SelfAimingBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

namespace game
{

namespace
{
// The flying homing bullets of the world, stepped by one physics-step listener. Adding a listener per
// flight would build a new listener list on every sniper shot; this list only grows to the most
// bullets ever in flight at once.
struct HomingState
{
    std::vector<SelfAimingBullet*> flying;
    engine::Subscription stepping;
};

HomingState& Homing()
{
    return engine::WorldState<HomingState>::Get();
}
} // namespace

void SelfAimingBullet::StepAll()
{
    std::vector<SelfAimingBullet*>& flying = Homing().flying;
    // Backwards: a bullet that retires takes itself out of the list, moving only those after it.
    for (std::size_t i = flying.size(); i-- > 0;)
    {
        if (i < flying.size())
        {
            flying[i]->HandlePhysicsStep();
        }
    }
}

void SelfAimingBullet::SetTarget(IEnemy* newTarget)
{
    target = EnemyHandle(newTarget);
    startPos = GetTransform().Position();
    totalDistance = newTarget ? engine::Vector3::Distance(startPos, newTarget->Position()) : 0.0f;
}

void SelfAimingBullet::OnEnable()
{
    Bullet::OnEnable();
    newForward = GetTransform().Forward();
    HomingState& state = Homing();
    if (!state.stepping.IsActive())
    {
        state.stepping = engine::Physics::OnStep().Add(engine::Action<>::Bind<&SelfAimingBullet::StepAll>());
    }
    state.flying.push_back(this);
}

void SelfAimingBullet::OnDisable()
{
    std::vector<SelfAimingBullet*>& flying = Homing().flying;
    flying.erase(std::remove(flying.begin(), flying.end(), this), flying.end());
}

void SelfAimingBullet::OnDestroy()
{
    Bullet::OnDestroy();
    OnDisable();
}

void SelfAimingBullet::HandlePhysicsStep()
{
    IEnemy* aim = target.Get();
    if (aim && aim->IsAlive())
    {
        const engine::Vector3 aimPosition = aim->Position();
        const float ratio =
            totalDistance > 0.0f ? engine::Vector3::Distance(startPos, aimPosition) / totalDistance : 1.0f;
        const float blend = engine::Mathf::Clamp01(ratio * ratio);
        const engine::Vector3 position = GetTransform().Position();
        const engine::Vector3 toTarget = (aimPosition - position).Normalized();
        newForward = engine::Vector3::Lerp(GetTransform().Forward(), toTarget, blend).Normalized();
        if (newForward.SqrMagnitude() > 0.0f)
        {
            GetTransform().SetRotation(engine::Quaternion::LookRotation(newForward));
        }
    }
    else
    {
        GetGameObject().SetActive(false);
    }
    if (myRigidbody)
    {
        myRigidbody->SetVelocity(newForward * speed);
    }
}

} // namespace game
