/*
 * Creates a drone above the unit and hands it its damage and the unit to follow. The character
 * list is not used. The effect remembers only the drone made last; each use overwrites that
 * reference and leaves earlier drones alone.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectFlyingDrone.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "engine/assets/Templates.h"

namespace game
{

FlyingDrone* AbilityEffectFlyingDrone::Drone() const
{
    return drone.Get();
}

bool AbilityEffectFlyingDrone::ApplyAbilityEffect(const CharacterList& /*characters*/,
                                                  const UpgradeSettings& upgradeSettings, Unit& unit)
{
    const engine::Vector3 point = unit.GetTransform().Position() + engine::Vector3{0.0f, 2.0f, 0.0f};
    engine::GameObject* object =
        engine::Templates::Instantiate(dronePrefab, point, engine::Quaternion::Identity());
    // Assigned even when creation fails or the component is absent, so Drone() does not go on
    // returning an earlier drone.
    drone = object ? object->GetComponent<FlyingDrone>() : nullptr;
    if (!spawnFx.empty())
    {
        if (engine::GameObject* puff = PoolingManager::GetPooledObject(spawnFx))
        {
            // Placed before it is activated, so that the pooled puff does not show at its previous
            // position.
            puff->transform.SetPosition(point);
            puff->SetActive(true);
        }
    }
    if (FlyingDrone* made = drone.Get())
    {
        made->Init(upgradeSettings.Value(DamageEntry), &unit.GetGameObject());
    }
    return true;
}

void AbilityEffectFlyingDrone::Read(engine::AssetReader& reader)
{
    reader.Read("dronePrefab", dronePrefab);
    reader.Read("spawnFx", spawnFx, false);
}

} // namespace game
