/*
 * Fills the name, check mark and stat lines for one unit. ShowUnit walks a fixed table of stats,
 * fetches each upgrade record through a member function pointer and hands it to ShowStats, which
 * reuses the line of that name or makes it from the template. Separately, LayoutUpdate starts a
 * short routine that repositions the holder of the lines.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/UIUnitsStats.h"

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitStatsPanel.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <string_view>

namespace game
{

namespace
{
struct StatLine
{
    // Serves as the caption, as the key for finding the line again and as the line object's name,
    // so it must be unique in the table.
    std::string_view title;
    UpgradeSettings* (UnitUpgradeSettings::*record)() const;
    std::size_t icon;
};

// The table's order is the order in which the lines are first made. The last number is a position
// in statsIcons, not in this table.
constexpr std::array<StatLine, 5> StatLines{{
    {"Health", &UnitUpgradeSettings::HealthSettings, 0},
    {"Damage", &UnitUpgradeSettings::WeaponDamageSettings, 3},
    {"Fire Rate", &UnitUpgradeSettings::FireRateSettings, 4},
    {"Reload", &UnitUpgradeSettings::ReloadTimeSettings, 5},
    {"Accuracy", &UnitUpgradeSettings::AccuracySettings, 6},
}};
} // namespace

void UIUnitsStats::ShowUnit(const UnitSettings* entry, bool /*forceUpdate*/)
{
    if (!entry)
    {
        return;
    }
    if (engine::Text* label = unitNameText.Get())
    {
        label->text = entry->UnitName();
    }
    if (engine::GameObject* mark = selectedCheckMark.Get())
    {
        mark->SetActive(entry->IsSelected());
    }
    const UnitUpgradeSettings* stats = entry->Stats();
    for (const StatLine& line : StatLines)
    {
        const UpgradeSettings* record = stats ? (stats->*line.record)() : nullptr;
        // A short icon list is allowed: with five sprites, positions 0 to 4, Reload and Accuracy
        // get an empty sprite name.
        const std::string icon = line.icon < statsIcons.size() ? statsIcons[line.icon] : std::string();
        ShowStats(std::string(line.title), record, icon);
    }
}

UnitStatsPanel* UIUnitsStats::Line(const std::string& statName) const
{
    for (const auto& [stat, panel] : statsPanelDictionary)
    {
        if (stat == statName)
        {
            return panel.Get();
        }
    }
    return nullptr;
}

void UIUnitsStats::ShowStats(const std::string& statName, const UpgradeSettings* record,
                             const std::string& icon)
{
    UnitStatsPanel* panel = Line(statName);
    if (!panel)
    {
        engine::RectTransform* holder = unitStatsHolder.Get();
        // Without a holder the line is made under this component's own object.
        engine::GameObject* object = engine::Templates::Instantiate(
            unitStatsPanelPrefab, holder ? &holder->GetTransform() : &GetTransform());
        panel = object ? object->GetComponent<UnitStatsPanel>() : nullptr;
        // A failed line is not stored, so the next ShowUnit tries the template again.
        if (!panel)
        {
            engine::Log::Error("ui", "stat line template \"{}\" gives no UnitStatsPanel",
                               unitStatsPanelPrefab);
            return;
        }
        // Named for its stat, so scripts and tests find "Health".
        object->name = statName;
        statsPanelDictionary.emplace_back(statName, panel);
    }
    panel->Show(icon, statName, record ? record->Value(0) : 0.0f);
}

void UIUnitsStats::LayoutUpdate()
{
    if (IsActiveAndEnabled())
    {
        StartRoutine(PlaceHolder());
    }
}

engine::Routine UIUnitsStats::PlaceHolder()
{
    co_await engine::WaitForSeconds{engine::Time::DeltaTime()};
    if (engine::RectTransform* holder = unitStatsHolder.Get())
    {
        // A holder 200 high ends at y = -100. The value is set, not added, so running this again
        // does not move it further.
        holder->anchoredPosition.y = -0.5f * holder->LocalRect().height;
    }
}

} // namespace game
