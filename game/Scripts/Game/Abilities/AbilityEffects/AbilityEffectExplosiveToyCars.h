#pragma once
// AbilityEffectExplosiveToyCars: a few explosive toy cars (entry 2 rounded up), one every
// spawnInterval seconds from one interval after the press, each on the circle of spawnRadius around
// the unit's current position, each sent at a character picked at random from the ability's list
// (none when the list is empty: it drives forward). Every car carries entry 0 as its damage.
//
// The arrivals belong to the battle (AbilitySequenceRunner): they continue when the unit dies (from
// where it fell) and stop when the battle's scene goes.

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace game
{

class AbilityEffectExplosiveToyCars : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectExplosiveToyCars";

    // Authored.
    float spawnRadius = 4.0f;   // world units
    float spawnInterval = 0.3f; // seconds
    std::string carPrefab;      // ExplosiveToyCar template
    std::string spawnFx;        // pooled puff at a car's appearance
    std::string explosionFx;    // pooled blast, handed to each car

    // The number of cars for a value of entry 2: the smallest whole number not below it.
    static int CarCount(float value);

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;

private:
    engine::Routine SpawnCars(std::shared_ptr<const CharacterList> characters, engine::ObjectRef<Unit> unit,
                              engine::Vector3 lastPosition, int count, float damage) const;
};

} // namespace game
