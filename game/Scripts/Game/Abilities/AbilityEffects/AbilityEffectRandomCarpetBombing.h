#pragma once
// AbilityEffectRandomCarpetBombing: rows of bombs that walk up the view from `startScreenPos`. Each of
// the `verticalHits` rows plays the sound once and drops `horizontalHits` bombs at random x, each on
// its row give or take `randomness` rows (clamped to the first and last row), one wait of `bombDelay`
// after every drop, so at most one drop per frame. A drop that meets the ground shows a pooled blast
// and hits every character of the list within sqrt(radiusSquared) with entry 0 as damage.
//
// The run belongs to the battle (AbilitySequenceRunner): it continues whatever happens to the button
// or the unit, and stops when the battle's scene goes.

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace game
{

class AbilityEffectRandomCarpetBombing : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectRandomCarpetBombing";

    // Authored.
    float startScreenPos = 0.0f;
    int horizontalHits = 10;
    int verticalHits = 20;
    int randomness = 5;
    double bombDelay = 0.001; // seconds after each drop
    float radiusSquared = 2.0f;
    std::string explosionEffect; // pooled
    SFX sfx;

    // The row a drop of row `row` lands on for the draw `stray` in [-randomness, randomness - 1].
    int LandingRow(int row, int stray) const;

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;

private:
    engine::Routine Bombing(std::shared_ptr<const CharacterList> characters, float damage) const;
};

} // namespace game
