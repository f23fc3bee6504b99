#pragma once
// WeaponTemplates: the factories of the weapons, projectiles and their effects, each built from the
// JSON asset of the same resource path ("Weapons/Rifle", "Projectiles/Rifle Bullet",
// "Effects/Bullet Impact"). The asset's "kind" picks the component: "Weapon", "Shotgun",
// "SniperRiffle", "RocketLauncher"; "Bullet", "SelfAimingBullet", "Rocket"; "Effect". Every number an
// author tunes lives in those assets; a missing field keeps the component's default (logged).
//
// The records are "WeaponSettings", "ProjectileSettings" and "EffectSettings", each read once per world
// by the asset loader and kept, so pools and rockets made in battle read no files.
#include <string_view>

namespace game
{

class WeaponTemplates
{
public:
    static constexpr std::string_view WeaponsFolder = "Weapons";
    static constexpr std::string_view ProjectilesFolder = "Projectiles";
    static constexpr std::string_view EffectsFolder = "Effects";

    // Registers every template found in the three folders with the current world and installs the
    // magazine size source of the unit roster.
    static void Register();

    // The authored magazine size of a weapon template; 1 (logged) for an unknown path.
    static int ShotCount(std::string_view weaponTemplatePath);
};

} // namespace game
