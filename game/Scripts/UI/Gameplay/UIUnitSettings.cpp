/*
 * Collects a unit's upgrade records and pours them into the rows of the stat panel. The row index
 * ties everything together: records, Rows and panelList must keep the same order. UpdatePanels
 * makes the rows on demand through CreatePanels, then refills them for the given unit. The static
 * lookups need no panel, and UIUnitButton uses them as well to decide its upgrade mark.
 */
#include "Scripts/UI/Gameplay/UIUnitSettings.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradeSettingsPanel.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace game
{

std::array<UpgradeSettings*, UIUnitSettings::RowCount> UIUnitSettings::UpgradeRecords(Unit* unit)
{
    return UpgradeRecords(unit ? UnitManager::GetUnitData(unit) : nullptr);
}

std::array<UpgradeSettings*, UIUnitSettings::RowCount>
UIUnitSettings::UpgradeRecords(const UnitSettings* entry)
{
    // Value-initialised, so slots that are not filled below stay null; callers must check each
    // entry.
    std::array<UpgradeSettings*, RowCount> records{};
    if (!entry)
    {
        return records;
    }
    if (const UnitUpgradeSettings* stats = entry->Stats())
    {
        // The slot numbers follow Rows: slot 3 is the fire rate, whose label is Rows[3].
        records[0] = stats->HealthSettings();
        records[1] = stats->WeaponDamageSettings();
        records[2] = stats->ReloadTimeSettings();
        records[3] = stats->FireRateSettings();
        records[4] = stats->AccuracySettings();
    }
    // An empty ability path means no ability and skips the asset load; slot 5 then stays null.
    if (const AbilitySettings* ability =
            entry->Ability().empty() ? nullptr : engine::Assets::Load<AbilitySettings>(entry->Ability()))
    {
        records[5] = ability->UpgradeSettings();
    }
    return records;
}

void UIUnitSettings::CreatePanels()
{
    if (panelCreated)
    {
        return;
    }
    // Set before the loop, so a broken template is tried and logged once, not on each selection.
    // The rows made up to that point stay in use.
    panelCreated = true;
    engine::GameObject* holder = panelHolder.Get();
    for (int row = 0; row < RowCount; ++row)
    {
        engine::GameObject* object =
            engine::Templates::Instantiate(upgradeSettingsPanelPrefab, holder ? &holder->transform : nullptr);
        UIUpgradeSettingsPanel* panel = object ? object->GetComponent<UIUpgradeSettingsPanel>() : nullptr;
        if (!panel)
        {
            engine::Log::Error("ui", "upgrade row template \"{}\" gives no UIUpgradeSettingsPanel",
                               upgradeSettingsPanelPrefab);
            return;
        }
        object->name = fmt::format("Upgrade Row {}", row + 1);
        panelList.emplace_back(panel);
    }
}

void UIUnitSettings::UpdatePanels(Unit* unit)
{
    CreatePanels();
    const std::array<UpgradeSettings*, RowCount> records = UpgradeRecords(unit);
    // Bounded by panelList too, as it is shorter than Rows when row creation stopped early.
    for (std::size_t row = 0; row < panelList.size() && row < Rows.size(); ++row)
    {
        UIUpgradeSettingsPanel* panel = panelList[row].Get();
        if (!panel)
        {
            continue;
        }
        const RowEntry& layout = Rows[row];
        // The icon index is not the row index: row 1, "Weapon Damage", takes records[1] but
        // iconSprites[3]. An index beyond the authored list gives an empty sprite name.
        const auto icon = static_cast<std::size_t>(layout.icon);
        const std::string sprite = icon < iconSprites.size() ? iconSprites[icon] : std::string();
        panel->UpdateSettings(std::string(layout.name), records[row], sprite,
                              static_cast<float>(layout.icon));
    }
}

} // namespace game
