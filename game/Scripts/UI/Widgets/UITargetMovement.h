#pragma once
// UITargetMovement: the flight of one reward coin (on the coin's template). The coin pops up from
// nothing while it moves to a first stop near where it was made, settles, then flies to its target,
// swelling and shrinking on the way, and reports its arrival. The end-of-battle reward and the world
// map's reward use it.
//
// Positions are screen pixels (UIScreenPoint: the pivot of the coin's rectangle). The target's
// position is read when the flight to it begins, so a target that moved meanwhile is still met.
// The tweens belong to the coin's object: destroying the coin ends the flight without an arrival.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine
{
class GameObject;
class Transform;
} // namespace engine

namespace game
{

class UITargetMovement : public engine::Behaviour
{
public:
    // Starts the flight from where the coin stands now. `moveToPosition`: the first stop (pixels; z
    // unused). `time`: seconds of the flight to the target; `appearTime`: seconds of the pop-up move.
    // `onComplete` (may be empty) runs once the coin has reached the target. A missing target ends
    // the flight at the first stop.
    void Init(engine::Transform* target, engine::Vector3 moveToPosition, float time, float appearTime,
              std::function<void()> onComplete);

    // The object the coin flies to; none before Init or when there was none.
    engine::GameObject* Target() const { return target.Get(); }

private:
    void FlyToTarget();

    engine::ObjectRef<engine::GameObject> target;
    engine::Vector2 stop;
    float flightTime = 0.0f;
    float appearDuration = 0.0f;
    std::function<void()> arrival;
};

} // namespace game
