/*
 * Adds four weapon upgrade records to the character stats: Read takes in their references,
 * Initialize links the records, and CheapestUpgradePrice compares their prices. Each override runs
 * the CharacterSettings part first.
 */
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"

#include "Scripts/Helpers/RecordReferenceList.h"

#include <algorithm>

namespace game
{

float UnitUpgradeSettings::CheapestUpgradePrice() const
{
    bool allMaxed = true;
    float cheapest = UpgradeSettings::UnavailablePrice;
    for (const UpgradeSettings* upgrade :
         {WeaponDamageSettings(), ReloadTimeSettings(), FireRateSettings(), AccuracySettings()})
    {
        if (!upgrade)
        {
            continue;
        }
        allMaxed = allMaxed && upgrade->IsMaxed();
        // With prices 300, 120 and 500 and one unreadable record the result is 120, provided one
        // of the three is not maxed; the result never exceeds UnavailablePrice.
        cheapest = std::min(cheapest, upgrade->UpgradePrice());
    }
    return allMaxed ? 0.0f : cheapest;
}

void UnitUpgradeSettings::Initialize()
{
    // Once the record counts as initialized, a further call links nothing a second time.
    if (IsInitialized())
    {
        return;
    }
    CharacterSettings::Initialize();
    Link(WeaponDamageSettings());
    Link(ReloadTimeSettings());
    Link(FireRateSettings());
    Link(AccuracySettings());
}

void UnitUpgradeSettings::Read(engine::AssetReader& reader)
{
    CharacterSettings::Read(reader);
    ReadRecordReference(reader, "weaponDamageSettings", weaponDamageSettings);
    ReadRecordReference(reader, "reloadTimeSettings", reloadTimeSettings);
    ReadRecordReference(reader, "fireRateSettings", fireRateSettings);
    ReadRecordReference(reader, "accuracySettings", accuracySettings);
}

} // namespace game
