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

    // Sane ranges, as for the character stats: an interval of 0 between shots would fire every frame.
    static constexpr engine::FloatRange WeaponDamageRange{0.0f, 1e7f};
    static constexpr engine::FloatRange ReloadTimeRange{0.0f, 600.0f};
    static constexpr engine::FloatRange FireRateRange{0.01f, 600.0f};
    static constexpr engine::FloatRange AccuracyRange{0.0f, 180.0f};

    float WeaponDamage() const
    {
        return Stat(WeaponDamageSettings(), "weaponDamageSettings", WeaponDamageRange);
    }
    float ReloadTime() const { return Stat(ReloadTimeSettings(), "reloadTimeSettings", ReloadTimeRange); }
    float FireRate() const { return Stat(FireRateSettings(), "fireRateSettings", FireRateRange); }
    float Accuracy() const { return Stat(AccuracySettings(), "accuracySettings", AccuracyRange); }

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
