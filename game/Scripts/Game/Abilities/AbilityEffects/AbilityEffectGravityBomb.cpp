/*
 * Throws a bomb from the unit to the aim point. The launch velocity is worked out first, then the
 * bomb is created, given that velocity through its rigid body, and finally told its blast, radius
 * and damage through Init. The character list is not used here.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectGravityBomb.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/GravityBomb.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "engine/assets/Templates.h"

namespace game
{

bool AbilityEffectGravityBomb::ApplyAbilityEffect(const CharacterList& /*characters*/,
                                                  const UpgradeSettings& upgradeSettings, Unit& unit)
{
    engine::Vector3 aim;
    if (!GroundAim({screenPosition.x, screenPosition.y + Offset()}, aim))
    {
        return true;
    }
    const engine::Vector3 unitPosition = unit.GetTransform().Position();
    // Start and target share the height 0.5, so the throw is computed between two level points
    // whatever the unit's own height.
    const engine::Vector3 origin{unitPosition.x, 0.5f, unitPosition.z};
    const engine::Vector3 target{aim.x, 0.5f, aim.z};
    const LaunchData launchData = LaunchData::CalculateLaunchData(origin, target, height);
    engine::GameObject* object =
        engine::Templates::Instantiate(bombPrefab, origin, engine::Quaternion::Identity(), FXHolder());
    GravityBomb* bomb = object ? object->GetComponent<GravityBomb>() : nullptr;
    // Covers both a failed creation and a template without a GravityBomb component; either way the
    // use still counts.
    if (!bomb)
    {
        return true;
    }
    // The body is optional: without one the bomb gets no launch velocity but is still initialized.
    if (engine::Rigidbody* body = bomb->Rb())
    {
        body->SetVelocity(launchData.InitialVelocity);
    }
    bomb->Init(explosionFx, upgradeSettings.Value(RadiusEntry), defaultFXRadius,
               upgradeSettings.Value(DamageEntry));
    return true;
}

void AbilityEffectGravityBomb::Read(engine::AssetReader& reader)
{
    ReadPositive(reader, "height", height, 4.0f);
    ReadPositive(reader, "defaultFXRadius", defaultFXRadius, 1.0f, false);
    ReadViewPoint(reader, "screenPosition", screenPosition);
    reader.Read("bombPrefab", bombPrefab);
    reader.Read("explosionFx", explosionFx, false);
}

} // namespace game
