#pragma once
// Visuals: what the window draws of a battle, hooked onto the templates with one call each. Every
// attach adds only a component; meshes and part objects are made on the first frame a window
// presents, so headless battles (the simulator, tests) play exactly as before and pay nothing.

#include "engine/core/GameObject.h"

#include <string_view>

namespace game
{

class Visuals
{
public:
    // A soldier's body and gun on the root of a unit's model ("Unit Skins/Rifleman").
    static void AttachSoldier(engine::GameObject& model, std::string_view skinPath);
    // A zombie's body on a zombie template's root; the build comes from the path
    // ("Zombies/Zombie Big").
    static void AttachZombie(engine::GameObject& zombie, std::string_view zombiePath);
    // The road, its edges, the props, the covers' sandbags, the roadside and (on a finish tile) the
    // gates of a track tile ("Road Tiles/City Cars"), in the colours of its location.
    static void AttachTile(engine::GameObject& tile, std::string_view tilePath);
    // A tracer, a rocket with its flame or a grenade ("Projectiles/Rifle Bullet").
    static void AttachProjectile(engine::GameObject& projectile, std::string_view projectilePath);
    // The blood and the coins thrown up where a zombie dies, on its pooled death effect.
    static void AttachKillBurst(engine::GameObject& deathEffect);
    // A ball of flame of `radius` (world units) with smoke and debris, over within `seconds`, on an
    // explosion effect.
    static void AttachFireball(engine::GameObject& explosion, float radius, float seconds);
};

} // namespace game
