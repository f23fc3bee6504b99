#pragma once
// AbilityTemplates: the ability records' types and the templates of what abilities put in the world
// (ray and blast visuals, the death shot's bullet, the toy car, the drone, the gravity bomb), each
// built from the JSON asset of the same path under "Abilities Settings/Ability Templates". The
// asset's "kind" picks the build: "Visual", "Bullet", "ExplosiveToyCar", "FlyingDrone",
// "GravityBomb". Every number an author tunes lives in those assets; a missing field keeps the
// component's default.
//
// Visuals made fresh destroy themselves after "lifeTime"; with "pooled" they deactivate instead,
// which hands them back to their pool.

#include <string_view>

namespace game
{

class AbilityTemplates
{
public:
    static constexpr std::string_view TemplatesFolder = "Abilities Settings/Ability Templates";

    // Registers the ability record types (once per process) and every template of the folder with the
    // current world.
    static void Register();
};

} // namespace game
