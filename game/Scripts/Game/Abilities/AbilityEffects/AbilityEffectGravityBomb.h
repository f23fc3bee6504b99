#pragma once
// AbilityEffectGravityBomb: throws a gravity bomb from the unit on an arc `height` high onto the aim
// point; the bomb does the rest (AbilityBehaviours/GravityBomb.h). Entry 0 is its damage and entry 2
// its pull radius. A failed aim throws nothing (the ability still counts as used).

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/Weapons/LaunchData.h"

#include <string>

namespace game
{

class AbilityEffectGravityBomb : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectGravityBomb";

    // Authored.
    float height = 4.0f;          // of the throw's arc
    float defaultFXRadius = 1.0f; // the radius at which the blast effect has scale 1
    engine::Vector2 screenPosition{0.5f, 0.75f};
    std::string bombPrefab;  // GravityBomb template
    std::string explosionFx; // particle effect template

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
