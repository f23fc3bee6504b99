#pragma once
// AbilityEffectLightningStrike: a bolt at the aim point that hits at once every character of the list
// nearer than the radius (entry 2) with entry 0 as damage; the bolt and its blast go after 2 s.

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/SFX/SFX.h"

#include <string>

namespace game
{

class AbilityEffectLightningStrike : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectLightningStrike";
    static constexpr float VisualLifeTime = 2.0f;

    // Authored.
    engine::Vector2 screenPosition{0.5f, 0.5f};
    float defaultFXRadius = 1.0f; // the radius at which the blast effect has scale 1
    float power = 1.0f;           // camera shake strength
    std::string lightingBolt;     // the bolt's template
    std::string explosionEffectPrefab;
    SFX sfx;

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
