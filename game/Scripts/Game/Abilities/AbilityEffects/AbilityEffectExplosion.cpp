/*
 * Drops a rocket on the aim point and deals the damage when it lands. ApplyAbilityEffect settles
 * the point, radius, damage and list of characters at the press and hands them to the completion
 * callback of the fall, which calls Land. Land then shows the blast, deals the damage, shakes the
 * camera and removes the rocket.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosion.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Abilities/AbilityEffects/BlastDamage.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace game
{

bool AbilityEffectExplosion::ApplyAbilityEffect(const CharacterList& characters,
                                                const UpgradeSettings& upgradeSettings, Unit& /*unit*/)
{
    engine::Vector3 point;
    if (!GroundAim({screenPosition.x, screenPosition.y + Offset()}, point))
    {
        return true;
    }
    // Read at the press and captured by value, so an upgrade bought during the fall does not
    // change this rocket.
    const float radius = upgradeSettings.Value(RadiusEntry);
    const float damage = upgradeSettings.Value(DamageEntry);
    engine::GameObject* rocket =
        engine::Templates::Instantiate(rocketPrefab, point + engine::Vector3{0.0f, FallHeight, 0.0f},
                                       engine::Quaternion::Identity(), FXHolder());
    if (!rocket)
    {
        // The damage hangs on the rocket's tween, so without a rocket there is no blast, though
        // the cooldown still starts.
        return true;
    }
    // The list waits for the landing; the rocket owns the fall, so a rocket that is gone never lands.
    auto victims = std::make_shared<const CharacterList>(characters);
    engine::ObjectRef<engine::GameObject> fallen = rocket;
    // The callback holds this effect by plain pointer, so the effect must still exist when the
    // fall ends: Land reads its template, scale and shake fields.
    engine::Tween::Move(rocket->transform, point, FallTime)
        .SetEase(engine::Ease::InCubic)
        .OnComplete(
            [this, fallen, victims, point, radius, damage]
            {
                if (engine::GameObject* landed = fallen.Get())
                {
                    Land(*landed, *victims, point, radius, damage);
                }
            });
    return true;
}

void AbilityEffectExplosion::Land(engine::GameObject& rocket, const CharacterList& characters,
                                  engine::Vector3 point, float radius, float damage) const
{
    if (engine::GameObject* blast = engine::Templates::Instantiate(
            explosionEffectPrefab, point, engine::Quaternion::Identity(), FXHolder()))
    {
        // A radius of 3 with defaultFXRadius 1.5 gives scale 2. The scale touches only the visual;
        // the damage uses the radius itself.
        const float scale = radius / defaultFXRadius;
        blast->transform.localScale = {scale, scale, scale};
    }
    DamageWithin(characters, point, radius, damage);
    ShakeManager::Shake(power, 0.3f);
    // The delay is one frame's time, so the rocket is not removed at the moment of landing.
    engine::World::Destroy(&rocket, engine::Time::DeltaTime());
}

void AbilityEffectExplosion::Read(engine::AssetReader& reader)
{
    ReadViewPoint(reader, "screenPosition", screenPosition);
    reader.Read("explosionEffectPrefab", explosionEffectPrefab, false);
    reader.Read("rocketPrefab", rocketPrefab);
    ReadPositive(reader, "defaultFXRadius", defaultFXRadius, 1.0f, false);
    reader.Read("power", power, ShakePowerRange, false);
}

} // namespace game
