#pragma once
// Host component of the input service: calls its per-frame action (InputManager::Check) every frame.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game
{

class InputManagerBehaviour : public engine::Behaviour
{
public:
    engine::Action<> onUpdate;

protected:
    void Update() override { onUpdate(); }
};

} // namespace game
