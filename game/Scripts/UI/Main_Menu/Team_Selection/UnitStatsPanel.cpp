/*
 * Writes a stat's sprite name, title and formatted value into three separately checked widgets, so
 * an unset reference leaves out only its own part of the line.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/UnitStatsPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game
{

void UnitStatsPanel::Show(const std::string& icon, const std::string& title, float value)
{
    if (engine::Image* image = iconImage.Get())
    {
        image->sprite = icon;
    }
    if (engine::Text* label = titleText.Get())
    {
        label->text = title;
    }
    if (engine::Text* label = valueText.Get())
    {
        label->text = fmt::format("{:.2f}", value);
    }
}

} // namespace game
