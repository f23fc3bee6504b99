#pragma once
// UnitUpgradeSettings: a soldier's stats: the character stats plus the weapon's damage per projectile,
// reload time (seconds), interval between shots (seconds; larger fires more slowly) and spread
// (degrees, half-width). Like the character stats, each is the first value of its upgrade record.
//
//   {"type": "UnitUpgradeSettings",
//    "healthSettings": "Upgrade Settings/Upgrade Settings/Units/Upgrade Riffle Health", ...,
//    "weaponDamageSettings": "Upgrade Settings/Upgrade Settings/Units/Upgrade Riffle Weapon Damage",
//    "reloadTimeSettings": "...", "fireRateSettings": "...",
//    "accuracySettings": "Upgrade Settings/Upgrade Settings/Units/Upgrade Riffle  Accuracy"}

#include "Scripts/Game/Characters/CharacterSettings.h"

namespace game
{

class UnitUpgradeSettings : public CharacterSettings
{
public:
    static constexpr const char* TypeName = "UnitUpgradeSettings";

    // Authored, after the character stats.
    RecordReference<UpgradeSettings> weaponDamageSettings;
    RecordReference<UpgradeSettings> reloadTimeSettings;
    RecordReference<UpgradeSettings> fireRateSettings;
    RecordReference<UpgradeSettings> accuracySettings;

    float WeaponDamage() const { return StatValue(WeaponDamageSettings()); }
    float ReloadTime() const { return StatValue(ReloadTimeSettings()); }
    float FireRate() const { return StatValue(FireRateSettings()); }
    float Accuracy() const { return StatValue(AccuracySettings()); }

    UpgradeSettings* WeaponDamageSettings() const
    {
        return weaponDamageSettings.Resolve(*this, "weaponDamageSettings");
    }
    UpgradeSettings* ReloadTimeSettings() const
    {
        return reloadTimeSettings.Resolve(*this, "reloadTimeSettings");
    }
    UpgradeSettings* FireRateSettings() const { return fireRateSettings.Resolve(*this, "fireRateSettings"); }
    UpgradeSettings* AccuracySettings() const { return accuracySettings.Resolve(*this, "accuracySettings"); }

    // 0 when all four weapon upgrades are maxed, otherwise the smallest price among the four (maxed
    // ones included); an upgrade that cannot be read is left out.
    float CheapestUpgradePrice() const;

    // Also links the four weapon upgrades.
    void Initialize() override;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
