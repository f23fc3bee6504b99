#pragma once
// AbilityEffectExplosion: the atomic nuke. A rocket falls from 10 units above the aim point onto it
// in 0.5 s; when it lands every character of the list nearer than the blast radius (entry 2) to the
// point takes entry 0 as damage, the blast shows scaled to the radius and the camera shakes. The
// effect is used at the press; the blast comes with the landing (nothing lands if the rocket is gone).

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "engine/core/GameObject.h"

#include <string>

namespace game
{

class AbilityEffectExplosion : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectExplosion";
    static constexpr float FallHeight = 10.0f;
    static constexpr float FallTime = 0.5f;

    // Authored.
    engine::Vector2 screenPosition{0.5f, 0.5f};
    std::string explosionEffectPrefab; // particle effect, scaled radius / defaultFXRadius
    std::string rocketPrefab;          // the falling rocket's visual
    float defaultFXRadius = 1.0f;      // the blast radius at which the effect has scale 1
    float power = 1.0f;                // camera shake strength

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;

private:
    void Land(engine::GameObject& rocket, const CharacterList& characters, engine::Vector3 point,
              float radius, float damage) const;
};

} // namespace game
