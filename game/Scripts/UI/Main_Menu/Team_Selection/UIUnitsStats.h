#pragma once
// UIUnitsStats: the team screen's facts about the shown unit: its name, a check mark when it is in the
// team, and five stat lines (health, damage, fire rate, reload, accuracy) with the current value of
// each upgrade. The lines are copies of a template, made on first use and then reused by stat name.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
class Routine;
class Text;
} // namespace engine

namespace game
{

class UnitSettings;
class UnitStatsPanel;
class UpgradeSettings;

class UIUnitsStats : public engine::Behaviour
{
public:
    // Authored: the template of one line (a screen with a UnitStatsPanel at its root) and the holder
    // the lines are made in.
    std::string unitStatsPanelPrefab;
    engine::ObjectRef<engine::RectTransform> unitStatsHolder;
    engine::ObjectRef<engine::Text> unitNameText;
    engine::ObjectRef<engine::GameObject> selectedCheckMark;
    // Atlas sprites; health uses index 0, damage 3, fire rate 4, reload 5 and accuracy 6.
    std::vector<std::string> statsIcons;

    // `forceUpdate` changes nothing; it is kept for the callers that pass it.
    void ShowUnit(const UnitSettings* entry, bool forceUpdate);
    // The line named `statName` (made now when it is new) shows the record's current value (0 for
    // no record).
    void ShowStats(const std::string& statName, const UpgradeSettings* record, const std::string& icon);
    // After a frame's time, moves the holder down by half its height (its top meets its anchor), once
    // the lines have been laid out.
    void LayoutUpdate();

    // The line of `statName`; none before it was first shown.
    UnitStatsPanel* Line(const std::string& statName) const;

private:
    engine::Routine PlaceHolder();

    // Stat name and its line, in the order the lines were made.
    std::vector<std::pair<std::string, engine::ObjectRef<UnitStatsPanel>>> statsPanelDictionary;
};

} // namespace game
