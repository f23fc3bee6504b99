#include "Scripts/Game/Characters/CharacterSettings.h"

#include "Scripts/Helpers/RecordReferenceList.h"

namespace game
{

float CharacterSettings::StatValue(const UpgradeSettings* upgrade)
{
    return upgrade ? upgrade->Value(0) : UpgradeValueSettings::DefaultValue;
}

float CharacterSettings::StatValueAt(const UpgradeSettings* upgrade, int level)
{
    return upgrade ? upgrade->ValueAt(0, level) : UpgradeValueSettings::DefaultValue;
}

void CharacterSettings::Link(UpgradeSettings* upgrade)
{
    if (!upgrade)
    {
        return;
    }
    upgradeLinks.push_back(upgrade->OnUpgradeIncrement.Add<&CharacterSettings::OnUpdate>(this));
}

void CharacterSettings::Initialize()
{
    if (IsInitialized())
    {
        return;
    }
    MarkInitialized();
    Link(HealthSettings());
    Link(SpeedSettings());
    Link(MeleeDamageSettings());
}

void CharacterSettings::Read(engine::AssetReader& reader)
{
    ReadRecordReference(reader, "healthSettings", healthSettings);
    ReadRecordReference(reader, "speedSettings", speedSettings);
    ReadRecordReference(reader, "meleeDamageSettings", meleeDamageSettings);
}

} // namespace game
