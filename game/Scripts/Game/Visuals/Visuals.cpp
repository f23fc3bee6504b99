/*
 * Turns template paths into configured visual components on the given objects. Each call adds its
 * component and fills in the fields straight away, because the component builds its look from them
 * later. The two rigs also get the Animator found on the same object, so that has to be attached
 * first.
 */
#include "Scripts/Game/Visuals/Visuals.h"

#include "Scripts/Game/Visuals/Fireball.h"
#include "Scripts/Game/Visuals/KillBurst.h"
#include "Scripts/Game/Visuals/ProjectileVisual.h"
#include "Scripts/Game/Visuals/SoldierRig.h"
#include "Scripts/Game/Visuals/TileScenery.h"
#include "Scripts/Game/Visuals/ZombieRig.h"
#include "engine/animation/Animator.h"

#include <string>

namespace game
{

namespace
{
std::string_view LastName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

void Visuals::AttachSoldier(engine::GameObject& model, std::string_view skinPath)
{
    auto* rig = model.AddComponent<SoldierRig>();
    rig->look = std::string(LastName(skinPath));
    rig->animator = model.GetComponent<engine::Animator>();
}

void Visuals::AttachZombie(engine::GameObject& zombie, std::string_view zombiePath)
{
    auto* rig = zombie.AddComponent<ZombieRig>();
    // Only the last part of the path is searched, so a folder name cannot decide the build. The
    // search is case-sensitive and tries "Small" first: "Zombies/Zombie Big" gives Big, and a name
    // with neither word gives Medium.
    const std::string_view name = LastName(zombiePath);
    rig->build = name.find("Small") != std::string_view::npos ? ZombieBuild::Small
                 : name.find("Big") != std::string_view::npos ? ZombieBuild::Big
                                                              : ZombieBuild::Medium;
    rig->animator = zombie.GetComponent<engine::Animator>();
}

void Visuals::AttachTile(engine::GameObject& tile, std::string_view tilePath)
{
    // The component stores its own string, so the caller's view need not stay alive.
    tile.AddComponent<TileScenery>()->tilePath = std::string(tilePath);
}

void Visuals::AttachProjectile(engine::GameObject& projectile, std::string_view projectilePath)
{
    projectile.AddComponent<ProjectileVisual>()->projectilePath = std::string(projectilePath);
}

void Visuals::AttachKillBurst(engine::GameObject& deathEffect)
{
    deathEffect.AddComponent<KillBurst>();
}

void Visuals::AttachFireball(engine::GameObject& explosion, float radius, float seconds)
{
    auto* fireball = explosion.AddComponent<Fireball>();
    fireball->radius = radius;
    fireball->seconds = seconds;
}

} // namespace game
