#include "Scripts/Game/Abilities/AbilitySolver.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game
{

AbilitySolver::ColliderBuffer& AbilitySolver::AbilityCheckColliders()
{
    return engine::WorldState<ColliderBuffer>::Get();
}

int AbilitySolver::OverlapSphere(engine::Vector3 center, float radius, int layerMask)
{
    ColliderBuffer& buffer = AbilityCheckColliders();
    return engine::Physics::OverlapSphereNonAlloc(center, radius, buffer.data(), AbilityCheckCapacity,
                                                  layerMask);
}

} // namespace game
