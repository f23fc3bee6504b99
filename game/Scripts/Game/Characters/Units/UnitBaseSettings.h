#pragma once
// UnitBaseSettings ("Unit Base"): the tuned numbers of the unit template registered under the same
// path. The template's structure (tag, layer, components, children) lives in UnitBaseTemplate.
//
//   {"type": "UnitBaseSettings", "range": 3.0, "shootStopDistance": 9.0,
//    "bodyRadius": 0.4, "bodyHeight": 1.8,
//    "agentRadius": 0.45, "agentHeight": 1.8, "agentAcceleration": 20.0, "agentAngularSpeed": 360.0,
//    "agentStoppingDistance": 1.0}
//
// Lengths in world units, the acceleration in world units per second squared, the turn speed in
// degrees per second. A value out of range is reported and replaced by the default.

#include "Scripts/Game/SFX/SFX.h"
#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class UnitBaseSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UnitBaseSettings";

    // Melee reach (Character::range); also the radius of the melee detector's sphere. [Limit: > 0]
    float range = 3.0f;
    // Radius of the shoot-range detector: a running unit stops to shoot at a zombie this close.
    // [Limit: > 0]
    float shootStopDistance = 9.0f;
    // The body's capsule, standing on the object's origin. [Limit: > 0]
    float bodyRadius = 0.4f;
    float bodyHeight = 1.8f;
    // The navigation agent; its speed comes from the unit's stats. [Limit: > 0, stopping >= 0]
    float agentRadius = 0.45f;
    float agentHeight = 1.8f;
    float agentAcceleration = 20.0f;
    float agentAngularSpeed = 360.0f;
    float agentStoppingDistance = 1.0f;
    // Effect templates made as children of every unit (empty: none) and the melee blow's sound.
    std::string meleeHitEffect;
    std::string meleeSlashEffect;
    std::string upgradeEffect;
    SFX hitSfx;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
