#pragma once
// AbilitySettings: one ability as data, a combination of assets: the button's icon, the filter that
// picks the victims, the effect that does the work and the upgrade record that gives its numbers
// (entry 0 damage, 1 cooldown in seconds, 2 radius or car count where the effect reads one).
//
//   {"type": "AbilitySettings", "abilityIcon": "Ability Icons/Lightning Strike",
//    "abilityFilterSettings": "Abilities Settings/Ability Filters/Enemy Filter Settings",
//    "abilityEffectSettings": "Abilities Settings/Ability Effects/Ability Effect Lightning Strike",
//    "upgradeSettings": "Upgrade Settings/Upgrade Settings/Abilities/Upgrade Ability Upgrade Lightning
//    Strike"}
//
// A reference that does not resolve is logged once and reads as none; the ability then never fires.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Corvel/Utilities/RecordReference.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"
#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterBase.h"
#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class AbilitySettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "AbilitySettings";

    // Authored.
    std::string abilityIcon;
    RecordReference<AbilityFilterBase> abilityFilterSettings;
    RecordReference<AbilityEffectBase> abilityEffectSettings;
    RecordReference<game::UpgradeSettings> upgradeSettings;

    const std::string& AbilityIcon() const { return abilityIcon; }
    AbilityFilterBase* AbilityFilterSettings() const
    {
        return abilityFilterSettings.Resolve(*this, "abilityFilterSettings");
    }
    AbilityEffectBase* AbilityEffectSettings() const
    {
        return abilityEffectSettings.Resolve(*this, "abilityEffectSettings");
    }
    game::UpgradeSettings* UpgradeSettings() const
    {
        return upgradeSettings.Resolve(*this, "upgradeSettings");
    }

    // The cooldown at the record's current level (entry 1); 0 without a record.
    float Cooldown() const;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
