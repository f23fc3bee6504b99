/*
 * Sends toy cars one after another over time. ApplyAbilityEffect only starts the routine and
 * reports a use, even when the count is zero. SpawnCars then waits, picks a place around the unit
 * and a random target, and passes target, blast and damage to the car's Init, once per car.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosiveToyCars.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/AbilitySequenceRunner.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/ExplosiveToyCar.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "engine/assets/Templates.h"
#include "engine/core/Random.h"

#include <cmath>

namespace game
{

int AbilityEffectExplosiveToyCars::CarCount(float value)
{
    // Zero, negative and NaN values all end here, so the cast below sees only positive numbers.
    if (!(value > 0.0f))
    {
        return 0;
    }
    // 2.1 gives 3 cars. The cap is tested first because casting a huge float to int is undefined.
    return value > 100.0f ? 100 : static_cast<int>(std::ceil(value));
}

bool AbilityEffectExplosiveToyCars::ApplyAbilityEffect(const CharacterList& characters,
                                                       const UpgradeSettings& upgradeSettings, Unit& unit)
{
    // Count and damage are read now, so later upgrades do not affect cars still to come. The
    // position is passed too, in case the unit is gone before the first car.
    AbilitySequenceRunner::Run(
        SpawnCars(std::make_shared<const CharacterList>(characters), &unit, unit.GetTransform().Position(),
                  CarCount(upgradeSettings.Value(RadiusEntry)), upgradeSettings.Value(DamageEntry)));
    return true;
}

// The list comes as a shared pointer by value because the routine outlives the call that started
// it; a reference to the caller's list could dangle after the first wait. The routine also reads
// this effect's fields after each wait, so the effect must outlive it.
engine::Routine AbilityEffectExplosiveToyCars::SpawnCars(std::shared_ptr<const CharacterList> characters,
                                                         engine::ObjectRef<Unit> unit,
                                                         engine::Vector3 lastPosition, int count,
                                                         float damage) const
{
    engine::Random& random = engine::Random::Shared();
    for (int car = 0; car < count; ++car)
    {
        co_await engine::WaitForSeconds{spawnInterval};
        // Refreshed for each car so that the cars follow a moving unit; once the unit is gone, the
        // last known position stays in use.
        if (Unit* owner = unit.Get())
        {
            lastPosition = owner->GetTransform().Position();
        }
        engine::Vector2 direction = random.InsideUnitCircle();
        const float length = direction.Magnitude();
        // Pushes the random point out to the rim: (0.3, 0.4) has length 0.5 and becomes (0.6,
        // 0.8), which with spawnRadius 4 is an offset of 2.4 and 3.2. A point almost at the centre
        // has no usable direction and falls back to the x axis.
        direction = length > 1e-6f ? direction * (1.0f / length) : engine::Vector2{1.0f, 0.0f};
        const engine::Vector3 spawnPoint =
            lastPosition + engine::Vector3{direction.x * spawnRadius, 0.0f, direction.y * spawnRadius};

        engine::GameObject* object =
            engine::Templates::Instantiate(carPrefab, spawnPoint, engine::Quaternion::Identity());
        engine::ObjectRef<engine::GameObject> target;
        if (!characters->empty())
        {
            const int pick = random.Range(0, static_cast<int>(characters->size()));
            // The list dates from the press, so the picked character may be gone. The target then
            // stays empty, as with an empty list; there is no second pick.
            if (Character* victim = (*characters)[static_cast<std::size_t>(pick)].Get())
            {
                target = &victim->GetGameObject();
            }
        }
        if (ExplosiveToyCar* toyCar = object ? object->GetComponent<ExplosiveToyCar>() : nullptr)
        {
            toyCar->Init(explosionFx, target, damage);
        }
        if (!spawnFx.empty())
        {
            if (engine::GameObject* puff = PoolingManager::GetPooledObject(spawnFx))
            {
                puff->transform.SetPosition(spawnPoint);
                puff->SetActive(true);
            }
        }
    }
}

void AbilityEffectExplosiveToyCars::Read(engine::AssetReader& reader)
{
    reader.Read("spawnRadius", spawnRadius, DistanceRange);
    ReadPositive(reader, "spawnInterval", spawnInterval, 0.3f);
    reader.Read("carPrefab", carPrefab);
    reader.Read("spawnFx", spawnFx, false);
    reader.Read("explosionFx", explosionFx, false);
}

} // namespace game
