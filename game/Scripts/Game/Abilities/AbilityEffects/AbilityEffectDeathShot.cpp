/*
 * Launches one projectile from the unit at the ground point under the top centre of the view. The
 * character list is ignored: the damage is handed to the projectile through InitProjectile.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectDeathShot.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"
#include "engine/assets/Templates.h"

namespace game
{

bool AbilityEffectDeathShot::ApplyAbilityEffect(const CharacterList& /*characters*/,
                                                const UpgradeSettings& upgradeSettings, Unit& unit)
{
    engine::Vector3 aim;
    if (!GroundAim({0.5f, 1.0f + Offset()}, aim))
    {
        // Leaves before the bullet and the sound, but still counts as a use.
        return true;
    }
    const engine::Vector3 unitPosition = unit.GetTransform().Position();
    const engine::Vector3 start{unitPosition.x, 0.5f, unitPosition.z};
    // Both ends are at height 0.5, so the bullet flies level.
    engine::Vector3 direction = engine::Vector3{aim.x, 0.5f, aim.z} - start;
    direction = direction.SqrMagnitude() > 0.0f ? direction.Normalized() : engine::Vector3::Forward();
    if (engine::GameObject* shot = engine::Templates::Instantiate(
            bullet, start, engine::Quaternion::LookRotation(direction), FXHolder()))
    {
        // An object without a Projectile component stays in the scene but gets no damage value.
        if (Projectile* projectile = shot->GetComponent<Projectile>())
        {
            projectile->InitProjectile(upgradeSettings.Value(DamageEntry));
        }
    }
    sfx.Play();
    return true;
}

void AbilityEffectDeathShot::Read(engine::AssetReader& reader)
{
    reader.Read("bullet", bullet);
    SFX::Read(reader, "sfx", sfx, false);
}

} // namespace game
