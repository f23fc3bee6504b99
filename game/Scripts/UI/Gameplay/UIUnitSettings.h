#pragma once
// UIUnitSettings: the stat panel of the open drawer, six upgrade rows for the selected unit in a fixed
// order: health, weapon damage, reload time, fire rate, accuracy (the unit's stat record) and ability
// (its roster entry's ability). The rows are made from their template on the first selection and
// refilled for every unit after that.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class Unit;
class UnitSettings;
class UpgradeSettings;
class UIUpgradeSettingsPanel;

class UIUnitSettings : public engine::Behaviour
{
public:
    static constexpr int RowCount = 6;

    struct RowEntry
    {
        std::string_view name;
        // Index into iconSprites; also sets the row's pop-in delay (index x 0.05 s).
        int icon;
    };
    static constexpr std::array<RowEntry, RowCount> Rows{{{"Health", 0},
                                                          {"Weapon Damage", 3},
                                                          {"Reload Time", 4},
                                                          {"Fire Rate", 5},
                                                          {"Accuracy", 6},
                                                          {"Ability", 7}}};

    // The unit's six upgrade records in row order; an entry is none when it cannot be read.
    static std::array<UpgradeSettings*, RowCount> UpgradeRecords(Unit* unit);
    // The same rows of a roster entry, as the drawer would show them for its unit.
    static std::array<UpgradeSettings*, RowCount> UpgradeRecords(const UnitSettings* entry);

    // --- Authored ---------------------------------------------------------------------------------------
    // The template path of a row (engine::Templates) and the parent of the rows.
    std::string upgradeSettingsPanelPrefab;
    engine::ObjectRef<engine::GameObject> panelHolder;
    // Sprite names; indexes 0 and 3 to 7 are used.
    std::vector<std::string> iconSprites;

    // Makes the six rows ("Upgrade Row 1" ... "Upgrade Row 6") under panelHolder.
    void CreatePanels();
    void UpdatePanels(Unit* unit);

    const std::vector<engine::ObjectRef<UIUpgradeSettingsPanel>>& PanelList() const { return panelList; }

private:
    bool panelCreated = false;
    std::vector<engine::ObjectRef<UIUpgradeSettingsPanel>> panelList;
};

} // namespace game
