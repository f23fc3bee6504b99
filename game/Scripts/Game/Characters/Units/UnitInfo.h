#pragma once
// UnitInfo: sits on the root of a unit's model (the roster entry's skin) and tells the unit where the
// weapon goes.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <string>

namespace game
{

class UnitInfo : public engine::Behaviour
{
public:
    // The transform the weapon is attached to; the model's own transform when none.
    engine::Transform* slotWeapon = nullptr;

    engine::Transform& SlotWeapon() const { return slotWeapon ? *slotWeapon : GetTransform(); }

    // Receiver for the model's firing animation events; the shot itself comes from the weapon.
    void Fire(const std::string& /*weaponName*/) {}
};

} // namespace game
