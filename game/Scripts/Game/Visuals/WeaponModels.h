#pragma once
// WeaponModels: the low-poly gun of each weapon template, held in a soldier's hands. A model is built
// in the weapon's own space (+z along the barrel) so that its barrel ends exactly at the weapon's
// muzzle, where the projectiles are launched from: what the player sees fire is what fires.
//
// Known names are the weapon templates' ("Rifle", "Rocket Launcher", "Sniper Riffle", "Uzi",
// "Lazer Gun", "Grenade Launcher", "Minigun", "Shotgun"); any other gets a plain rifle.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <string_view>

namespace game
{

// Where the hands hold a weapon, in the weapon's space.
struct WeaponGrips
{
    engine::Vector3 right; // the trigger hand
    engine::Vector3 left;  // the supporting hand
};

class WeaponModels
{
public:
    // The world's shared model of `weaponName` with its barrel ending at `muzzle`.
    static engine::SharedMesh Model(std::string_view weaponName, engine::Vector3 muzzle);
    static WeaponGrips Grips(std::string_view weaponName, engine::Vector3 muzzle);
    // The world's shared flame that flashes at the muzzle (+z out of the barrel), glowing whatever
    // the light.
    static engine::SharedMesh Flash(std::string_view weaponName);

private:
    static WeaponGrips ModelledGrips(std::string_view weaponName, engine::Vector3 muzzle);
};

} // namespace game
