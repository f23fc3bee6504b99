#pragma once
// IDamageable: anything that takes damage and dies once.

#include "engine/core/Event.h"

namespace game
{

class IDamageable
{
public:
    virtual ~IDamageable() = default;
    virtual void Damage(float amount) = 0;
    // Raised once, when the owner dies.
    virtual engine::Event<>& onDie() = 0;
};

} // namespace game
