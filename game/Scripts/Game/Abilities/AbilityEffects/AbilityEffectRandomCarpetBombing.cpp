/*
 * Bombs the view row by row over time. ApplyAbilityEffect starts the routine with a copy of the
 * character list and the damage, and reports a use at once. For each drop, Bombing scatters the
 * row through LandingRow, picks a random x, projects that view point onto the ground, places a
 * pooled blast there and deals the damage. A wait follows each drop, so the rows advance up the
 * view.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectRandomCarpetBombing.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/AbilitySequenceRunner.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectReading.h"
#include "Scripts/Game/Abilities/AbilityEffects/BlastDamage.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace game
{

int AbilityEffectRandomCarpetBombing::LandingRow(int row, int stray) const
{
    // Summed wide: an authored randomness near the int range must not overflow.
    const long long landing = static_cast<long long>(row) + stray;
    // With 10 rows, row 9 and stray 3 give 12, clamped to 9; row 0 and stray -2 give 0. The inner
    // max keeps the upper bound from falling below 0 when there are no rows, which std::clamp does
    // not allow.
    return static_cast<int>(std::clamp<long long>(landing, 0, std::max(verticalHits - 1, 0)));
}

bool AbilityEffectRandomCarpetBombing::ApplyAbilityEffect(const CharacterList& characters,
                                                          const UpgradeSettings& upgradeSettings,
                                                          Unit& /*unit*/)
{
    AbilitySequenceRunner::Run(
        Bombing(std::make_shared<const CharacterList>(characters), upgradeSettings.Value(DamageEntry)));
    return true;
}

engine::Routine AbilityEffectRandomCarpetBombing::Bombing(std::shared_ptr<const CharacterList> characters,
                                                          float damage) const
{
    // Held as a checked reference because the camera may be destroyed during the waits.
    const engine::ObjectRef<engine::Camera> camera = engine::Camera::Main();
    const float rowScale = 1.0f - startScreenPos;
    engine::Random& random = engine::Random::Shared();
    for (int row = 0; row < verticalHits; ++row)
    {
        // Played once per row, not once per bomb.
        sfx.Play();
        for (int drop = 0; drop < horizontalHits; ++drop)
        {
            const int landing = LandingRow(row, random.Range(-randomness, randomness));
            const float x = random.Range(0.0f, 1.0f);
            // Maps the row into the part of the view above startScreenPos: with start 0.2, 10 rows
            // and landing row 5, y is 0.2 + 0.5 * 0.8 = 0.6. Offset() is read for each drop, so a
            // camera that pulls back during the bombing shifts the drops that follow; at 0.5 the
            // same row gives 1.0.
            const float y =
                startScreenPos +
                (static_cast<float>(landing) / static_cast<float>(verticalHits) + Offset()) * rowScale;
            engine::Vector3 point;
            // Without a camera or a ground point the drop does nothing, but its wait below still
            // passes, so the rhythm holds.
            if (const engine::Camera* view = camera.Get(); view && GroundAim(*view, {x, y}, point))
            {
                const int turn = random.Range(-10, 10);
                if (engine::GameObject* blast = PoolingManager::GetPooledObject(explosionEffect))
                {
                    blast->transform.SetPosition(point);
                    blast->transform.localRotation =
                        engine::Quaternion::Euler(0.0f, static_cast<float>(turn), 0.0f);
                    blast->SetActive(true);
                }
                // Not tied to the pooled blast: the damage is dealt even when the pool gives no
                // object.
                DamageWithinSquared(*characters, point, radiusSquared, damage);
            }
            // Waits after every drop, the last one included: 3 rows of 5 drops at 0.1 s take about
            // 1.5 s.
            co_await engine::WaitForSeconds{static_cast<float>(bombDelay)};
        }
    }
}

void AbilityEffectRandomCarpetBombing::Read(engine::AssetReader& reader)
{
    // Every hit is a bomb and a wait: the counts bound how long one press goes on.
    constexpr engine::IntRange HitCountRange{0, 1000};
    constexpr engine::FloatRange BombDelayRange{0.0f, 10.0f};
    reader.Read("startScreenPos", startScreenPos, ViewPointRange, false);
    reader.Read("horizontalHits", horizontalHits, HitCountRange);
    reader.Read("verticalHits", verticalHits, HitCountRange);
    reader.Read("randomness", randomness, HitCountRange, false);
    // The ranged read works on a float, so a copy that starts from the current value is read
    // first; bombDelay itself changes only if that read succeeds.
    float delay = static_cast<float>(bombDelay);
    if (reader.Read("bombDelay", delay, BombDelayRange, false))
    {
        // Read again at full precision: the authored pause, not its float rounding.
        reader.Read("bombDelay", bombDelay, false);
    }
    reader.Read("radiusSquared", radiusSquared, DistanceRange);
    reader.Read("explosionEffect", explosionEffect, false);
    SFX::Read(reader, "sfx", sfx, false);
}

} // namespace game
