#pragma once
// AbilitySolver: what abilities and projectiles share when they look for the colliders in an area.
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

class AbilitySolver
{
public:
    static constexpr int AbilityCheckCapacity = 30;
    using ColliderBuffer = std::array<engine::Collider*, AbilityCheckCapacity>;

    static ColliderBuffer& AbilityCheckColliders();

    // Colliders of the layers of `layerMask` touching the sphere, written into AbilityCheckColliders;
    // returns how many (at most AbilityCheckCapacity). Triggers are not included.
    static int OverlapSphere(engine::Vector3 center, float radius, int layerMask);
};

} // namespace game
