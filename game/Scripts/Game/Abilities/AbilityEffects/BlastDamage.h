#pragma once
// Blast damage shared by the effects that hit a round area of the ground.

#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterBase.h"
#include "engine/core/Math.h"

namespace game
{

// Every character of the list strictly nearer than `radius` to `point` takes `damage`, in list order.
void DamageWithin(const CharacterList& characters, engine::Vector3 point, float radius, float damage);
// The same with a squared radius (strictly below it).
void DamageWithinSquared(const CharacterList& characters, engine::Vector3 point, float radiusSquared,
                         float damage);

} // namespace game
