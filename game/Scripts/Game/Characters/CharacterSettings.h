#pragma once
// CharacterSettings: the upgradeable stats shared by every character of one kind (a zombie type, and
// the base of a unit's stats): health, movement speed and melee damage. Each stat is an upgrade record;
// its value is the first value record of that upgrade at the upgrade's level, read on every access
// (nothing is stored here).
//
//   {"type": "CharacterSettings",
//    "healthSettings": "Upgrade Settings/Upgrade Settings/Enemies/Upgrade Zombie Small Health",
//    "speedSettings": "Upgrade Settings/Upgrade Settings/Enemies/Upgrade Zombie Small Speed",
//    "meleeDamageSettings": "Upgrade Settings/Upgrade Settings/Enemies/Upgrade Zombie Small Melee Damage"}
//
// Initialize (at launch) makes every upgrade of the record raise onUpgrade; battle units listen to it.
// A stat whose upgrade cannot be read is logged once and reads UpgradeValueSettings::DefaultValue.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Corvel/Utilities/RecordReference.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"

#include <string_view>
#include <vector>

namespace game
{

class CharacterSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "CharacterSettings";

    // Raised when any upgrade of the record goes up a level (or is reset).
    engine::Event<> onUpgrade;

    // Authored, in declaration order.
    RecordReference<UpgradeSettings> healthSettings;
    RecordReference<UpgradeSettings> speedSettings;
    RecordReference<UpgradeSettings> meleeDamageSettings;

    // The sane range of each stat at any level. A value outside it (a damaged curve) is reported once
    // and the safe default stat value used instead: a character that never moves would stall the
    // battle. A health of 0 is let through: a zombie that costs nothing is refused by the spawner.
    static constexpr engine::FloatRange HealthRange{0.0f, 1e7f};
    static constexpr engine::FloatRange SpeedRange{0.01f, 1000.0f};
    static constexpr engine::FloatRange MeleeDamageRange{0.0f, 1e7f};

    // Current values: health points, world units per second, health points per hit.
    float Health() const { return Stat(HealthSettings(), "healthSettings", HealthRange); }
    float Speed() const { return Stat(SpeedSettings(), "speedSettings", SpeedRange); }
    float MeleeDamage() const { return Stat(MeleeDamageSettings(), "meleeDamageSettings", MeleeDamageRange); }
    // The values at a given upgrade level (zombies take the level they spawn with).
    float HealthAt(int level) const { return StatAt(HealthSettings(), level, "healthSettings", HealthRange); }
    float SpeedAt(int level) const { return StatAt(SpeedSettings(), level, "speedSettings", SpeedRange); }
    float MeleeDamageAt(int level) const
    {
        return StatAt(MeleeDamageSettings(), level, "meleeDamageSettings", MeleeDamageRange);
    }

    // None (logged once) when the reference does not resolve.
    UpgradeSettings* HealthSettings() const { return healthSettings.Resolve(*this, "healthSettings"); }
    UpgradeSettings* SpeedSettings() const { return speedSettings.Resolve(*this, "speedSettings"); }
    UpgradeSettings* MeleeDamageSettings() const
    {
        return meleeDamageSettings.Resolve(*this, "meleeDamageSettings");
    }

    // Links the record's upgrades to onUpgrade, once.
    virtual void Initialize();

    void Read(engine::AssetReader& reader) override;

protected:
    // The first value of `upgrade` at its current level or at `level`; UpgradeValueSettings::DefaultValue
    // when outside `range` (the field names the stat in the report).
    float Stat(const UpgradeSettings* upgrade, std::string_view field, engine::FloatRange range) const;
    float StatAt(const UpgradeSettings* upgrade, int level, std::string_view field,
                 engine::FloatRange range) const;
    // Makes `upgrade` raise onUpgrade. Stat and upgrade records both live as long as the world's
    // asset cache; the link goes with this record.
    void Link(UpgradeSettings* upgrade);
    bool IsInitialized() const { return initialized; }
    void MarkInitialized() { initialized = true; }

private:
    void OnUpdate() { onUpgrade.Invoke(); }

    bool initialized = false;
    std::vector<engine::Subscription> upgradeLinks;
};

} // namespace game
