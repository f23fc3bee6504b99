/*
 * Carries the battle rig forward behind the squad. Update finds the hindmost living unit, and
 * LateUpdate then eases the velocity toward the pace, moves the rig and caps its z by that unit.
 * Events change only the inputs of this: clearing the level and reaching its end set the speed,
 * and the squad's death freezes the unit position.
 */
#include "Scripts/Game/Cameras/CameraMovement.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace game
{

engine::Vector3 CameraMovement::SmoothVelocity(engine::Vector3 velocity, engine::Vector3 target,
                                               float deltaTime)
{
    // With no time the smoothing time is 0 too, and 2 / 0 x 0 would turn the velocity (and with it
    // the rig's position) into NaN for good.
    if (!(deltaTime > 0.0f))
    {
        return velocity;
    }
    const float smoothTime = SmoothingFrames * deltaTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // x is 2 / 5 = 0.4 at any frame time, so e is about 0.67. From rest toward a pace of 1, the
    // first step gives 1 - 1.4 x 0.67, about 0.06.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vector3 current = velocity;
    const engine::Vector3 rate = velocity;
    const engine::Vector3 change = current - target;
    const engine::Vector3 temp = (rate + change * omega) * deltaTime;
    const engine::Vector3 result = target + (change + temp) * e;
    // Positive when the step has crossed the target. Starting exactly on the target gives 0, so
    // the velocity can still climb above it from there.
    if (engine::Vector3::Dot(target - current, result - target) > 0.0f)
    {
        return target;
    }
    return result;
}

void CameraMovement::Awake()
{
    maxZPos = GetTransform().Position().z;
    lastUnitPos = maxZPos;
    ShakeManager::Initialize();
    CoverManager::SetGameMovement(&GetTransform());
    updateUnitPos = true;
}

void CameraMovement::OnEnable()
{
    levelCleared = PubSubManager::RegisterListener<LevelClearedEvent>(
        Action::Bind<&CameraMovement::HandleLevelCleared>(this));
    endOfLevelReached = PubSubManager::RegisterListener<EndOfLevelReachedEvent>(
        Action::Bind<&CameraMovement::HandleEndOfLevelReached>(this));
    allUnitsDead = UnitManager::onAllUnitsDead().Add<&CameraMovement::HandleAllUnitsDead>(this);
}

void CameraMovement::OnDisable()
{
    levelCleared.Reset();
    endOfLevelReached.Reset();
    allUnitsDead.Reset();
}

void CameraMovement::Update()
{
    if (!updateUnitPos)
    {
        return;
    }
    // Starting from the rig's own z means units ahead of the rig do not raise the value.
    float hindmost = GetTransform().Position().z;
    for (const engine::ObjectRef<Unit>& unit : UnitManager::Units())
    {
        if (const Unit* living = unit.Get(); living && !living->IsDead())
        {
            hindmost = std::min(hindmost, living->GetTransform().Position().z);
        }
    }
    lastUnitPos = hindmost;
}

void CameraMovement::LateUpdate()
{
    const float deltaTime = engine::Time::DeltaTime();
    if (!(deltaTime > 0.0f))
    {
        return;
    }
    const float pace = speed * (EnemyManager::EnemyAvailable() ? 1.0f : NoEnemyPaceFactor);
    velocity = SmoothVelocity(velocity, engine::Vector3::Forward() * pace, deltaTime);

    engine::Transform& rig = GetTransform();
    engine::Vector3 next = rig.Position() + velocity * deltaTime;
    // With the hindmost unit at 20, a distance of 5 and the rig at 23, the limit is 25. If that
    // unit were at 15, the limit would be 23: the rig waits but does not go back. The velocity is
    // not cut, so the rig resumes at pace.
    next.z = std::min(next.z, std::max(lastUnitPos + maxDistanceFromLastUnit, maxZPos));
    maxZPos = next.z;
    rig.SetPosition(next);
}

void CameraMovement::HandleLevelCleared()
{
    float slowest = std::numeric_limits<float>::infinity();
    for (const engine::ObjectRef<Unit>& unit : UnitManager::Units())
    {
        if (const Unit* living = unit.Get(); living && !living->IsDead())
        {
            slowest = std::min(slowest, living->Stats().MovementSpeed);
        }
    }
    // Infinity means no living unit was found, and the speed then stays as it was. A slowest unit
    // of 4 gives 0.5.
    if (slowest != std::numeric_limits<float>::infinity())
    {
        speed = LevelClearedPaceFactor * slowest;
    }
}

void CameraMovement::HandleEndOfLevelReached()
{
    speed = 0.0f;
}

void CameraMovement::HandleAllUnitsDead()
{
    // With no living units, Update would take the rig's own z each frame, and the limit would run
    // ahead of the rig without end.
    updateUnitPos = false;
}

} // namespace game
