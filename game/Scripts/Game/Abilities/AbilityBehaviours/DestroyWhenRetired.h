#pragma once
// DestroyWhenRetired: destroys a one-off object once it is deactivated. A projectile made fresh for an
// ability (never pooled) retires itself by deactivation like a pooled one; with no pool to take it
// back, this removes it instead of leaving it asleep under the FX holder for good.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game
{

class DestroyWhenRetired : public engine::Behaviour
{
protected:
    void OnDisable() override
    {
        if (!GetGameObject().ActiveSelf())
        {
            engine::World::Destroy(&GetGameObject());
        }
    }
};

} // namespace game
