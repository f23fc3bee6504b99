#pragma once
// StaticManagerResetter: empties the battle registries when its object is created, so every battle
// (a restart included) begins with none of the last battle's units, zombies or covers, no wait for a
// last zombie, and a damage tally of 0. The battle scene carries one.

#include "engine/core/Component.h"

namespace game
{

class StaticManagerResetter : public engine::Behaviour
{
protected:
    void Awake() override;
};

} // namespace game
