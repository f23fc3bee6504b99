/*
 * Solves a ballistic throw in closed form by splitting the flight at its apex: rise time plus fall
 * time gives the duration, and the flat distance divided by it gives the horizontal velocity.
 * ClearingHeight is a separate step, to be run first when the target may lie above the apex.
 */
#include "Scripts/Game/Weapons/LaunchData.h"

#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace game
{

LaunchData LaunchData::CalculateLaunchData(engine::Vector3 originPosition, engine::Vector3 targetPosition,
                                           float height)
{
    return CalculateLaunchData(originPosition, targetPosition, height, engine::Physics::Gravity().y);
}

LaunchData LaunchData::CalculateLaunchData(engine::Vector3 originPosition, engine::Vector3 targetPosition,
                                           float height, float gravity)
{
    const engine::Vector3 displacement{targetPosition.x - originPosition.x, 0.0f,
                                       targetPosition.z - originPosition.z};
    const float timeUp = std::sqrt(-2.0f * height / gravity);
    // Drop and gravity are both negative, so the root is real: with gravity -10, height 5 and a
    // target 3.75 up, the rise takes 1 s and the fall of 1.25 takes 0.5 s.
    const float timeDown = std::sqrt(2.0f * (targetPosition.y - originPosition.y - height) / gravity);
    LaunchData data;
    data.TimeToTarget = timeUp + timeDown;
    const float verticalSpeed = std::sqrt(-2.0f * gravity * height);
    // The root above has no direction; this sign turns the launch speed against gravity.
    const float gravitySign = gravity >= 0.0f ? 1.0f : -1.0f;
    data.InitialVelocity =
        displacement / data.TimeToTarget + engine::Vector3{0.0f, verticalSpeed, 0.0f} * -gravitySign;
    return data;
}

float LaunchData::ClearingHeight(engine::Vector3 originPosition, engine::Vector3 targetPosition, float height,
                                 float margin)
{
    return std::max(height, targetPosition.y - originPosition.y + margin);
}

} // namespace game
