/*
 * Resolves an ability's three records, runs the filter and hands its list to the effect, returning
 * false at the first piece that fails. It also gives area queries one collider buffer to share.
 */
#include "Scripts/Game/Abilities/AbilitySolver.h"

#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace game
{

bool AbilitySolver::UseAbility(const AbilitySettings& ability, Unit& unit)
{
    AbilityFilterBase* filter = ability.AbilityFilterSettings();
    AbilityEffectBase* effect = ability.AbilityEffectSettings();
    game::UpgradeSettings* upgrade = ability.UpgradeSettings();
    if (!filter || !effect || !upgrade)
    {
        return false; // the broken reference is already logged
    }
    FilteredCharacters filtered = filter->FilterOutCharacters();
    if (!filtered.valid)
    {
        return false;
    }
    // A valid but empty list still gets here, so the effect itself decides whether such a use
    // counts.
    return effect->ApplyAbilityEffect(filtered.characters, *upgrade, unit);
}

AbilitySolver::ColliderBuffer& AbilitySolver::AbilityCheckColliders()
{
    return engine::WorldState<ColliderBuffer>::Get();
}

int AbilitySolver::OverlapSphere(engine::Vector3 center, float radius, int layerMask)
{
    // Callers must stop at the returned count, since slots past it may still hold pointers from an
    // earlier query.
    ColliderBuffer& buffer = AbilityCheckColliders();
    return engine::Physics::OverlapSphereNonAlloc(center, radius, buffer.data(), AbilityCheckCapacity,
                                                  layerMask);
}

} // namespace game
