#pragma once
// LaunchData: the launch of a body thrown on a ballistic arc that only gravity acts on (rockets, the
// gravity bomb). CalculateLaunchData finds the velocity that lifts the body `height` world units above
// its origin and brings it down on the target.
#include "engine/core/Math.h"

namespace game
{

struct LaunchData
{
    engine::Vector3 InitialVelocity; // world units per second
    float TimeToTarget = 0.0f;       // seconds of flight until the target is reached

    // Uses the physics gravity's vertical part g (negative in normal use). The apex must clear the
    // target (target.y <= origin.y + height): above it the fall time has no real value and the
    // result is not a usable velocity. Callers that cannot promise that use ClearingHeight first.
    static LaunchData CalculateLaunchData(engine::Vector3 originPosition, engine::Vector3 targetPosition,
                                          float height);
    // The same with an explicit vertical gravity (world units per second squared).
    static LaunchData CalculateLaunchData(engine::Vector3 originPosition, engine::Vector3 targetPosition,
                                          float height, float gravity);

    // `height` raised, when needed, so that the apex lies `margin` world units above the target: a
    // target above the planned apex is then reached on the way down, never by a NaN velocity.
    static float ClearingHeight(engine::Vector3 originPosition, engine::Vector3 targetPosition, float height,
                                float margin = 0.5f);
};

} // namespace game
