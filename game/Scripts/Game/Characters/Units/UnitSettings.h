#pragma once
// UnitSettings: one entry of the unit roster ("Unit Settings/0_Rifle" ...), with its three saved
// flags: unlocked, selected for battle, and new (not yet shown to the player). Keys are the asset
// name followed by "udisUnlckd", "udisSelected" and "udisisnew".

#include "engine/assets/Assets.h"
#include "engine/core/Event.h"

#include <string>

namespace game
{

class UnitSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UnitSettings";

    static constexpr std::string_view UnlockedKeySuffix = "udisUnlckd";
    static constexpr std::string_view SelectedKeySuffix = "udisSelected";
    static constexpr std::string_view NewKeySuffix = "udisisnew";

    // Raised when the entry becomes unlocked during play.
    engine::Event<> onUnlocked;

    // Authored.
    std::string unitName;
    std::string unitIcon;
    std::string unitIconDead;
    bool isUnlockedFromStart = false;
    // Weight of the unit in the squad strength estimate.
    float dpsMultiplier = 1.0f;
    // Resource paths of the soldier model, weapon, stat record and ability templates.
    std::string skin;
    std::string weapon;
    std::string stats;
    std::string ability;

    // Run-time flags, loaded by Init.
    bool isUnlocked = false;
    bool isSelected = false;
    bool isNew = true;

    void Read(engine::AssetReader& reader) override;

    const std::string& UnitName() const { return unitName; }
    float DPSMultiplier() const { return dpsMultiplier; }
    bool IsUnlocked() const { return isUnlockedFromStart || isUnlocked; }
    bool IsSelected() const { return isSelected; }
    // Unlocked during play and not shown yet.
    bool IsNew() const { return isNew && !isUnlockedFromStart && isUnlocked; }

    void Init();
    void Unlock();
    // Both publish TeamChangeEvent even when the flag does not change.
    void Select();
    void Deselect();
    void ShowToPlayer();

private:
    std::string Key(std::string_view suffix) const { return name + std::string(suffix); }
};

} // namespace game
