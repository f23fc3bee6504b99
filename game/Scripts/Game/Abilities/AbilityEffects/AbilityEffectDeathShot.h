#pragma once
// AbilityEffectDeathShot: one piercing bullet from the unit toward the top centre of the view. It is
// made fresh (never pooled), carries entry 0 as its damage, and from then on flies and hits by the
// projectile rules: its cleave count is how many it goes through.

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/SFX/SFX.h"

#include <string>

namespace game
{

class AbilityEffectDeathShot : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectDeathShot";

    // Authored: the bullet's template (a Projectile) and the shot's sound.
    std::string bullet;
    SFX sfx;

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
