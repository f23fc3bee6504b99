#pragma once
// Shotgun: a weapon whose shot is shotBulletCount pellets, each with its own spread, under one shake,
// flash, sound and onFire.
#include "Scripts/Game/Weapons/Weapon.h"

namespace game
{

class Shotgun : public Weapon
{
public:
    int shotBulletCount = 4; // authored: pellets per shot

protected:
    void Fire() override;
};

} // namespace game
