#pragma once
// CameraMovement: drives the battle rig, the transform that carries the camera along the road (+z).
// Covers, the road generator and the formation of units without cover all measure from it.
//
// The rig's pace is `speed` while zombies are in the battle area and four times that while none
// are; its velocity eases toward that pace. The easing uses the velocity as its own rate of change,
// which settles it a little above the pace (about 22% at 60 frames per second, 57% at 30), and below
// about 11 frames per second it grows without bound, leaving the rig at its limit every frame.
// It never gets more than maxDistanceFromLastUnit ahead of the hindmost living unit and never moves
// back. Once the level is cleared it slows to an eighth of the slowest unit's speed (half of it
// while the area is empty, which it then is); at the end of the level it stops. When the squad is
// dead it stops tracking the units and can still advance up to its last limit.
//
// The rig moves in the late phase of the frame, after the units have moved. Its position is set on
// its transform: a kinematic body on the rig follows at the next physics step, and, unlike a
// physics move request, no distance is lost when several frames pass between two steps.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subscription.h"

namespace game
{

class CameraMovement : public engine::Behaviour
{
public:
    // Pace factors: without zombies in the battle area, and of the slowest unit once cleared.
    static constexpr float NoEnemyPaceFactor = 4.0f;
    static constexpr float LevelClearedPaceFactor = 0.125f;
    // The velocity's smoothing time, in frames.
    static constexpr float SmoothingFrames = 5.0f;

    // --- Authored --------------------------------------------------------------------------------------
    // World units per second.
    float speed = 1.0f;
    // World units the rig may be ahead of the hindmost unit.
    float maxDistanceFromLastUnit = 5.0f;

    // One frame of the rig's velocity smoothing: a critically damped approach to `target` with a
    // smoothing time of SmoothingFrames x `deltaTime`, the velocity serving as both the value and its
    // rate of change. A step that would carry it past the target from below lands on the target.
    // A frame without time (paused) leaves it as it is.
    static engine::Vector3 SmoothVelocity(engine::Vector3 velocity, engine::Vector3 target, float deltaTime);

    engine::Vector3 Velocity() const { return velocity; }
    // z of the hindmost living unit, or of the rig when that is smaller.
    float LastUnitPos() const { return lastUnitPos; }
    // The highest z the rig has been allowed to reach.
    float MaxZPos() const { return maxZPos; }
    bool UpdatesUnitPos() const { return updateUnitPos; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void HandleLevelCleared();
    void HandleEndOfLevelReached();
    void HandleAllUnitsDead();

    float lastUnitPos = 0.0f;
    float maxZPos = 0.0f;
    bool updateUnitPos = true;
    engine::Vector3 velocity = engine::Vector3::Zero();
    engine::Subscription levelCleared;
    engine::Subscription endOfLevelReached;
    engine::Subscription allUnitsDead;
};

} // namespace game
