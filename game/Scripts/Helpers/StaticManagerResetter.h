#pragma once
// StaticManagerResetter: empties the battle registries when its object is created, so every battle
// (a restart included) begins with none of the last battle's units, zombies or covers.

#include "engine/core/Component.h"

#include <functional>

namespace game
{

class StaticManagerResetter : public engine::Behaviour
{
public:
    // Registries hand in how to empty themselves; they are emptied in this order.
    static void AddRegistry(std::function<void()> reset);

protected:
    void Awake() override;
};

} // namespace game
