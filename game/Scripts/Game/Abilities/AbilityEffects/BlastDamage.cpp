/*
 * Walks a character list and damages the entries near a point, measuring either plain or squared
 * distance. Both tests are strict, so a radius of 0 hits nobody, not even a character standing
 * exactly on the point.
 */
#include "Scripts/Game/Abilities/AbilityEffects/BlastDamage.h"

#include "Scripts/Game/Characters/Character.h"
#include "engine/core/GameObject.h"

namespace game
{

void DamageWithin(const CharacterList& characters, engine::Vector3 point, float radius, float damage)
{
    for (const engine::ObjectRef<Character>& entry : characters)
    {
        if (Character* character = entry.Get())
        {
            if (engine::Vector3::Distance(character->GetTransform().Position(), point) < radius)
            {
                character->Damage(damage);
            }
        }
    }
}

void DamageWithinSquared(const CharacterList& characters, engine::Vector3 point, float radiusSquared,
                         float damage)
{
    for (const engine::ObjectRef<Character>& entry : characters)
    {
        if (Character* character = entry.Get())
        {
            // Comparing squares spares the square root: a radiusSquared of 2 reaches just under
            // 1.42 units.
            if ((character->GetTransform().Position() - point).SqrMagnitude() < radiusSquared)
            {
                character->Damage(damage);
            }
        }
    }
}

} // namespace game
