#pragma once
// SniperRiffle: a weapon whose bullets home in on the aim target. Its projectile template must be a
// SelfAimingBullet (checked when the templates are authored, not here). A shot without a target
// leaves the bullet with the target of its previous flight.
#include "Scripts/Game/Weapons/Weapon.h"

namespace game
{

class SniperRiffle : public Weapon
{
protected:
    void InstantiateBullet() override;
};

} // namespace game
