/*
 * Fires a fan of shots from the unit. The effect projects a view point onto the ground, takes the
 * flat direction from the unit to it, spreads the ray visuals around that direction, then plays
 * the sound and deals the damage in the same call. DealDamage gets the same start and direction as
 * the visuals but does not look at them, so hits land at once and do not wait for the rays.
 * angleDot feeds both parts: a share of a full turn for the rays, a cosine margin for the hits.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectAreaShot.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include <cmath>

namespace game
{

int AbilityEffectAreaShot::FanHalfCount(float angleDot, float effectOffsetDot)
{
    // Every step in float, as the rest of the game's arithmetic (the build keeps it so: no contraction,
    // no excess precision).
    const float count = angleDot * 2.0f / effectOffsetDot;
    const float half = std::ceil(count);
    // The negated test also catches a NaN count, which a plain "less than 1" would let through.
    // The result must be at least 1 because the caller divides by it.
    if (!(half >= 1.0f))
    {
        return 1;
    }
    // Capped before the cast, since converting a float outside the int range is undefined. The cap
    // also limits a fan to 2001 visuals.
    return half > 1000.0f ? 1000 : static_cast<int>(half);
}

bool AbilityEffectAreaShot::ApplyAbilityEffect(const CharacterList& characters,
                                               const UpgradeSettings& upgradeSettings, Unit& unit)
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
    {
        engine::Log::Error("abilities", "Main Camera is missing!");
        return false;
    }
    engine::Vector3 aim;
    if (!GroundAim(*camera, {screenPosition.x, screenPosition.y + Offset()}, aim))
    {
        return true;
    }
    const engine::Vector3 unitPosition = unit.GetTransform().Position();
    const engine::Vector3 start{unitPosition.x, 0.5f, unitPosition.z};
    engine::Vector3 direction{aim.x - unitPosition.x, 0.0f, aim.z - unitPosition.z};
    // An aim point straight above or below the unit leaves a zero vector with nothing to
    // normalize, so the shot goes forward.
    direction = direction.SqrMagnitude() > 0.0f ? direction.Normalized() : engine::Vector3::Forward();

    const int half = FanHalfCount(angleDot, effectOffsetDot);
    // With the defaults half is 31, so neighbouring rays are 0.3 / 31 * 360, about 3.5 degrees,
    // apart and i = 0 lies on the aim direction.
    const float step = angleDot / static_cast<float>(half) * 360.0f;
    for (int i = -half; i <= half && !effect.empty(); ++i)
    {
        const engine::Vector3 ray =
            engine::Quaternion::AngleAxis(step * static_cast<float>(i), engine::Vector3::Up()) * direction;
        if (engine::GameObject* visual = engine::Templates::Instantiate(
                effect, start, engine::Quaternion::LookRotation(ray), FXHolder()))
        {
            engine::Tween::Move(visual->transform, start + ray * radius, RayTravelTime);
        }
    }
    sfx.Play();
    DealDamage(characters, start, direction, upgradeSettings.Value(DamageEntry));
    return true;
}

void AbilityEffectAreaShot::DealDamage(const CharacterList& characters, engine::Vector3 start,
                                       engine::Vector3 direction, float damage) const
{
    for (const engine::ObjectRef<Character>& entry : characters)
    {
        Character* character = entry.Get();
        if (!character)
        {
            continue;
        }
        const engine::Vector3 position = character->GetTransform().Position();
        engine::Vector3 offset = position - start;
        // Must run before y is cleared, so that height counts for the reach. With radius 4, a
        // character on the ground 4 units away gives 16 + 0.25 against 16 and is missed.
        if (offset.SqrMagnitude() > radius * radius)
        {
            continue;
        }
        offset.y = 0.0f;
        offset = offset.Normalized();
        // Both vectors are flat and of unit length, so the dot product is the cosine between them.
        // With angleDot 0.3 it must exceed 0.7, about 45 degrees to either side.
        if (engine::Vector3::Dot(direction, offset) > 1.0f - angleDot)
        {
            character->Damage(damage);
            if (!hitEffect.empty())
            {
                engine::Templates::Instantiate(hitEffect, position, engine::Quaternion::Identity(),
                                               FXHolder());
            }
        }
    }
}

void AbilityEffectAreaShot::Read(engine::AssetReader& reader)
{
    reader.Read("effect", effect, false);
    reader.Read("hitEffect", hitEffect, false);
    ReadViewPoint(reader, "screenPosition", screenPosition);
    // Dot products of unit directions lie in -1..1; the fan draws angleDot * 2 / effectOffsetDot rays,
    // so the step bounds their number.
    constexpr engine::FloatRange AngleDotRange{-1.0f, 1.0f};
    // The lower bound stays above zero because FanHalfCount divides by this value.
    constexpr engine::FloatRange OffsetDotRange{0.001f, 2.0f};
    reader.Read("radius", radius, DistanceRange);
    reader.Read("angleDot", angleDot, AngleDotRange);
    reader.Read("effectOffsetDot", effectOffsetDot, OffsetDotRange);
    SFX::Read(reader, "sfx", sfx, false);
}

} // namespace game
