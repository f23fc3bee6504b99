/*
 * Reads an ability's icon and its three record references, and takes the cooldown from the upgrade
 * record.
 */
#include "Scripts/Game/Abilities/AbilitySettings.h"

#include "Scripts/Helpers/RecordReferenceList.h"

namespace game
{

float AbilitySettings::Cooldown() const
{
    // The type needs its game:: prefix because the member function UpgradeSettings hides it inside
    // this class.
    const game::UpgradeSettings* record = UpgradeSettings();
    return record ? record->Value(AbilityEffectBase::CooldownEntry) : 0.0f;
}

void AbilitySettings::Read(engine::AssetReader& reader)
{
    reader.Read("abilityIcon", abilityIcon, false);
    ReadRecordReference(reader, "abilityFilterSettings", abilityFilterSettings);
    ReadRecordReference(reader, "abilityEffectSettings", abilityEffectSettings);
    ReadRecordReference(reader, "upgradeSettings", upgradeSettings);
}

} // namespace game
