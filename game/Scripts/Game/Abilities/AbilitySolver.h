#pragma once
// AbilitySolver: fires abilities, and holds what abilities and projectiles share when they look for
// the colliders in an area.
//
// UseAbility(ability, unit) asks the ability's filter for its victims and hands them to its effect;
// true when the ability was used and its cooldown must start. It is false when the effect could not
// act, and when a piece of the ability is missing or the filter could not tell whom to pick (both
// logged): an authoring error never costs the player a cooldown.
//
// AbilityCheckColliders is one fixed buffer of 30 collider slots per world, made at first use and
// reused by every overlap query that must not allocate (rocket splash, strike effects). A query
// writes at most AbilityCheckCapacity results into it; a query that meets more colliders keeps the
// earliest (engine::Physics::OverlapSphereNonAlloc). The contents are transient: valid until the
// next query, so callers walk them at once and keep no pointer from it.
#include "engine/core/Math.h"

#include <array>

namespace engine
{
class Collider;
}

namespace game
{

class AbilitySettings;
class Unit;

class AbilitySolver
{
public:
    static bool UseAbility(const AbilitySettings& ability, Unit& unit);

    static constexpr int AbilityCheckCapacity = 30;
    using ColliderBuffer = std::array<engine::Collider*, AbilityCheckCapacity>;

    static ColliderBuffer& AbilityCheckColliders();

    // Colliders of the layers of `layerMask` touching the sphere, written into AbilityCheckColliders;
    // returns how many (at most AbilityCheckCapacity). Triggers are not included.
    static int OverlapSphere(engine::Vector3 center, float radius, int layerMask);
};

} // namespace game
