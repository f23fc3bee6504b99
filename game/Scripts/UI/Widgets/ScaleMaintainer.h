#pragma once
// ScaleMaintainer: keeps a child roughly at its size while its parent pulses: its own local scale is
// 2 minus the other object's local x scale (a parent at 1.1 gives 0.9).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
}

namespace game
{

class ScaleMaintainer : public engine::Behaviour
{
public:
    // Authored: the pulsing object, normally the parent.
    engine::ObjectRef<engine::GameObject> relativeTo;

protected:
    // After the tweens of the frame, so the counter-scale follows this frame's pulse.
    void LateUpdate() override;
};

} // namespace game
