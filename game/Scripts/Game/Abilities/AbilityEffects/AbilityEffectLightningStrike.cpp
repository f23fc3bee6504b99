/*
 * Strikes the aim point in a single call: bolt, blast, damage, shake and sound follow one another
 * without a wait. Since nothing is deferred, the caller's character list is used directly and
 * needs no copy.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectLightningStrike.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Abilities/AbilityEffects/BlastDamage.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/World.h"

namespace game
{

bool AbilityEffectLightningStrike::ApplyAbilityEffect(const CharacterList& characters,
                                                      const UpgradeSettings& upgradeSettings, Unit& /*unit*/)
{
    engine::Vector3 point;
    if (!GroundAim({screenPosition.x, screenPosition.y + Offset()}, point))
    {
        // A missed aim skips the sound and the shake as well as the damage.
        return true;
    }
    const float radius = upgradeSettings.Value(RadiusEntry);
    const float damage = upgradeSettings.Value(DamageEntry);
    if (engine::GameObject* bolt =
            engine::Templates::Instantiate(lightingBolt, point, engine::Quaternion::Identity(), FXHolder()))
    {
        // The removal is scheduled right at creation, so no reference to the bolt has to be kept.
        engine::World::Destroy(bolt, VisualLifeTime);
    }
    engine::GameObject* blast = engine::Templates::Instantiate(explosionEffectPrefab, point,
                                                               engine::Quaternion::Identity(), FXHolder());
    if (blast)
    {
        // With radius 5 and defaultFXRadius 2 the blast is shown at 2.5 times its size. The field
        // is a divisor, so it must not be zero.
        const float scale = radius / defaultFXRadius;
        blast->transform.localScale = {scale, scale, scale};
    }
    // Outside the checks on the visuals: characters are hurt even when neither template could be
    // created.
    DamageWithin(characters, point, radius, damage);
    if (blast)
    {
        engine::World::Destroy(blast, VisualLifeTime);
    }
    ShakeManager::Shake(power, 0.3f);
    sfx.Play();
    return true;
}

void AbilityEffectLightningStrike::Read(engine::AssetReader& reader)
{
    ReadViewPoint(reader, "screenPosition", screenPosition);
    ReadPositive(reader, "defaultFXRadius", defaultFXRadius, 1.0f, false);
    reader.Read("power", power, ShakePowerRange, false);
    reader.Read("lightingBolt", lightingBolt, false);
    reader.Read("explosionEffectPrefab", explosionEffectPrefab, false);
    SFX::Read(reader, "sfx", sfx, false);
}

} // namespace game
