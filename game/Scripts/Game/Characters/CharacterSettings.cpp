/*
 * Turns upgrade records into stat values on demand: Stat picks the upgrade's current level and
 * StatAt reads the first value at a given level. A missing upgrade or an out-of-range value yields
 * the default stat instead. Initialize subscribes to the three upgrades, so that a change in one
 * of them raises this record's onUpgrade.
 */
#include "Scripts/Game/Characters/CharacterSettings.h"

#include "Scripts/Helpers/RecordReferenceList.h"

namespace game
{

float CharacterSettings::Stat(const UpgradeSettings* upgrade, std::string_view field,
                              engine::FloatRange range) const
{
    return upgrade ? StatAt(upgrade, upgrade->CurrentLevel(), field, range)
                   : UpgradeValueSettings::DefaultValue;
}

float CharacterSettings::StatAt(const UpgradeSettings* upgrade, int level, std::string_view field,
                                engine::FloatRange range) const
{
    if (!upgrade)
    {
        return UpgradeValueSettings::DefaultValue;
    }
    const float value = upgrade->ValueAt(0, level);
    if (range.Contains(value))
    {
        return value;
    }
    // Read on every shot and spawn: the comparison above is all a sound record pays.
    engine::Assets::ReportOnce(
        "assets", fmt::format("\"{}\": field \"{}\" (\"{}\") is {} at level {}, outside {}..{}; using {}",
                              engine::ClipForLog(path), field, engine::ClipForLog(upgrade->path), value,
                              level, range.min, range.max, UpgradeValueSettings::DefaultValue));
    return UpgradeValueSettings::DefaultValue;
}

void CharacterSettings::Link(UpgradeSettings* upgrade)
{
    if (!upgrade)
    {
        return;
    }
    // The subscription is stored because its lifetime is that of the link: it ends with this
    // record.
    upgradeLinks.push_back(upgrade->OnUpgradeIncrement.Add<&CharacterSettings::OnUpdate>(this));
}

void CharacterSettings::Initialize()
{
    // A second pass would subscribe again, and each upgrade would then raise onUpgrade twice.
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
