#pragma once
// ZombieTemplates: the zombie templates "Zombies/Zombie Small", "Zombies/Zombie Medium" and
// "Zombies/Zombie Big", and their death effect "Zombies/Zombie Death Effect".
//
// A zombie's root, tag "Enemy", layer "Enemy": a capsule body standing on the origin, a kinematic
// Rigidbody, a NavMeshAgent that stops at 0.9 of the zombie's range, the Animator playing the
// zombie controller (its "Attack" events are the hit frames), the Zombie and its RewardForKill. The
// numbers come from the ZombieSettings record at the template's own path, read when a copy is built.

#include "engine/core/GameObject.h"

#include <string>
#include <string_view>

namespace game
{

class ZombieTemplates
{
public:
    static constexpr std::string_view Small = "Zombies/Zombie Small";
    static constexpr std::string_view Medium = "Zombies/Zombie Medium";
    static constexpr std::string_view Big = "Zombies/Zombie Big";
    static constexpr std::string_view DeathEffect = "Zombies/Zombie Death Effect";
    // Seconds of game time a death effect stays before it returns to its pool.
    static constexpr float DeathEffectLifeTime = 1.5f;

    // Registers the three zombies and the death effect with the current world.
    static void Register();
    // Registers a zombie template under `resourcePath`, numbered by the ZombieSettings there.
    static void RegisterZombie(std::string resourcePath);

    // A zombie numbered by the ZombieSettings at `resourcePath`; defaults (logged) without them.
    static engine::GameObject* BuildZombie(const std::string& resourcePath);
    static engine::GameObject* BuildDeathEffect();
};

} // namespace game
