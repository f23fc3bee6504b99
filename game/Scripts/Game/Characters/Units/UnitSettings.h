#pragma once
// UnitSettings: one entry of the unit roster ("Unit Settings/0_Rifle" ...): the soldier's look, weapon,
// stats and ability, with its three saved flags: unlocked, selected for battle, and new (not yet
// shown to the player). Keys are the asset name followed by "udisUnlckd", "udisSelected" and
// "udisisnew".
//
//   {"type": "UnitSettings", "unitName": "Rifleman",
//    "unitIcon": "Unit Icons/Rifleman", "unitIconDead": "Unit Icons/Rifleman Dead",
//    "isUnlockedFromStart": true, "dpsMultiplier": 1.0,
//    "skin": "Unit Skins/Rifleman", "weapon": "Weapons/Rifle",
//    "stats": "Character Settings/Units/Riffle", "ability": "Abilities Settings/Ability Area Shot"}
//
// Pictures, skin and weapon are template paths and the ability a record path, all used by the screens
// and the battle; only the stat record is resolved here, when a stat or the DPS is first read.

#include "Corvel/Utilities/RecordReference.h"
#include "engine/assets/Assets.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace game
{

class UnitUpgradeSettings;

class UnitSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UnitSettings";

    static constexpr std::string_view UnlockedKeySuffix = "udisUnlckd";
    static constexpr std::string_view SelectedKeySuffix = "udisSelected";
    static constexpr std::string_view NewKeySuffix = "udisisnew";

    // The magazine size of a weapon template, answered by the code that owns the weapon templates.
    using WeaponShotCountSource = int (*)(std::string_view weaponTemplatePath);

    // Raised when the entry becomes unlocked during play.
    engine::Event<> onUnlocked;

    // Authored, in declaration order.
    std::string unitName;
    std::string unitIcon;
    std::string unitIconDead;
    bool isUnlockedFromStart = false;
    // Weight of the unit in the squad strength estimate. [Limit: >= 0]
    float dpsMultiplier = 1.0f;
    std::string skin;
    std::string weapon;
    RecordReference<UnitUpgradeSettings> stats;
    std::string ability;

    // Run-time flags, loaded by Init.
    bool isUnlocked = false;
    bool isSelected = false;
    bool isNew = true;

    const std::string& UnitName() const { return unitName; }
    const std::string& UnitIcon() const { return unitIcon; }
    const std::string& UnitIconDead() const { return unitIconDead; }
    float DPSMultiplier() const { return dpsMultiplier; }
    const std::string& Skin() const { return skin; }
    const std::string& Weapon() const { return weapon; }
    // None (logged once) when the reference does not resolve.
    UnitUpgradeSettings* Stats() const;
    const std::string& Ability() const { return ability; }
    bool IsUnlocked() const { return isUnlockedFromStart || isUnlocked; }
    bool IsSelected() const { return isSelected; }
    // Unlocked during play and not shown yet.
    bool IsNew() const { return isNew && !isUnlockedFromStart && isUnlocked; }

    // Damage per second for the squad strength estimate, in health points:
    //   dpsMultiplier * (WeaponDamage * n) / (ReloadTime + FireRate * n)
    // with n the weapon's magazine size. 0 when the stats give no positive time per magazine.
    float DPS() const { return DPS(WeaponShotCount()); }
    float DPS(int shotCount) const;
    // The weapon's magazine size from the installed source; 1 (logged once) without one.
    int WeaponShotCount() const;
    // Installed by the weapons code for the current world.
    static void SetWeaponShotCountSource(WeaponShotCountSource source);

    void Init();
    void Unlock();
    // Both publish TeamChangeEvent even when the flag does not change.
    void Select();
    void Deselect();
    void ShowToPlayer();

    void Read(engine::AssetReader& reader) override;

private:
    std::string Key(std::string_view suffix) const { return name + std::string(suffix); }
    mutable bool reportedShotCount = false;
    mutable bool reportedDps = false;
};

} // namespace game
