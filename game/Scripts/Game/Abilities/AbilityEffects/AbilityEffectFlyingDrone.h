#pragma once
// AbilityEffectFlyingDrone: a combat drone made 2 units above the unit, given entry 0 as the damage of
// its shots and the unit to follow. Several can fly at once when the ability comes back within the
// drone's 15 s.

#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>

namespace game
{

class FlyingDrone;

class AbilityEffectFlyingDrone : public AbilityEffectBase
{
public:
    static constexpr const char* TypeName = "AbilityEffectFlyingDrone";

    // Authored.
    std::string dronePrefab; // FlyingDrone template
    std::string spawnFx;     // pooled puff at its appearance

    // The drone made last; none before the first or once it is gone.
    FlyingDrone* Drone() const;

    bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                            Unit& unit) override;

    void Read(engine::AssetReader& reader) override;

private:
    engine::ObjectRef<FlyingDrone> drone;
};

} // namespace game
