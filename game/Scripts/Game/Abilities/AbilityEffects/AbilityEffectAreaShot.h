#pragma once
// AbilityEffectAreaShot: a fan of shots from the unit toward the top of the view. It hits every
// character of the list within `radius` of the start point (measured in three dimensions from 0.5
// above the ground, inclusive) whose horizontal direction lies within the cone: cosine from the aim
// direction above 1 - angleDot. The fan's rays are only visuals.
//
// Without a main camera it logs "Main Camera is missing!" and is not used (the button stays ready).

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/SFX/SFX.h"

#include <string>

namespace game
{

class AbilityEffectAreaShot : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectAreaShot";
    // Seconds a ray visual takes to reach the end of the reach.
    static constexpr float RayTravelTime = 0.3f;

    // Authored.
    std::string effect;    // template of one ray of the fan
    std::string hitEffect; // template made on every character hit
    engine::Vector2 screenPosition{0.5f, 1.0f};
    float radius = 4.0f; // world units
    float angleDot = 0.3f;
    float effectOffsetDot = 0.02f;
    SFX sfx;

    // The half-count F of the fan (2F + 1 rays): the smallest whole number not below
    // angleDot * 2 / effectOffsetDot, in single precision (31 with the defaults; double gives 30).
    static int FanHalfCount(float angleDot, float effectOffsetDot);

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;

private:
    void DealDamage(const CharacterList& characters, engine::Vector3 start, engine::Vector3 direction,
                    float damage) const;
};

} // namespace game
