#pragma once
// TeamSelectionManager: the team screen's viewer. It shows one roster unit at a time (a turning 3D
// preview, its name and five stats), pages through the roster with the previous and next buttons,
// pulses the slots' add icons while the shown unit could join the team, and shows the new-units mark
// while a unit unlocked during play waits to be seen.
//
// Opening: the screen's menu button runs UpdateIndex and OnOpen (authored in the menu screen). With
// automaticTeamScreenOpening the menu opens on this screen by itself when a new unit waits, or when
// the team has room while an unlocked unit is left out.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <vector>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace game
{

class SelectionButton;
class UIUnitsStats;
class UnitPreview;

class TeamSelectionManager : public engine::Behaviour
{
public:
    // Add icons grow to this scale and back, every PulseTime seconds each way.
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseTime = 0.2f;

    // The roster index the viewer shows (kept for the world, across menu visits).
    static int StarredUnitIndex();
    static void SetStarredUnitIndex(int index);

    // Authored.
    bool automaticTeamScreenOpening = true;
    engine::ObjectRef<UnitPreview> unitPreview;
    engine::ObjectRef<UIUnitsStats> unitsStats;
    engine::ObjectRef<SelectionButton> teamSelectionButton;
    engine::ObjectRef<engine::Button> previousButton;
    engine::ObjectRef<engine::Button> nextButton;
    engine::ObjectRef<engine::GameObject> newUnitsMark;
    std::vector<engine::ObjectRef<engine::GameObject>> addUnitIcons;

    // Shows roster entry `index` (nothing for an index outside the roster). `forceUpdate` changes
    // nothing; it is kept for the callers that pass it.
    void ShowUnit(int index, bool forceUpdate);
    void PreviousUnit();
    void NextUnit();
    void SetIndex(int index);
    // Picks the unit the screen opens on: the best one to add while the team has room and an unlocked
    // unit is left out, otherwise the best unlocked one.
    void UpdateIndex();
    void OnOpen();
    // Opens the screen (as its menu button does) when a new unit waits or the team has room while an
    // unlocked unit is left out.
    void CheckForNewCharacters();
    void UpdateNewUnitsMark();

    int CurrentUnitIndex() const { return currentUnitIndex; }

protected:
    void Awake() override;
    void Start() override;

private:
    void PulseAddIcons(bool pulse);

    int currentUnitIndex = 0;
    engine::Subscription previousClick;
    engine::Subscription nextClick;
};

} // namespace game
