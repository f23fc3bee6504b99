/*
 * Starts only for a new unit, and otherwise stays unsaved so a later menu can try again. The tap
 * leaves the map before switching page, and a missing link skips just its own action.
 */
#include "Scripts/UI/Tutorial/OpenTeamMenuTutorial.h"

#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Main_Menu/SelectionButton.h"

namespace game
{

void OpenTeamMenuTutorial::Init()
{
    if (unitSettings && unitSettings->IsNew())
    {
        OnTutorialStart();
    }
}

void OpenTeamMenuTutorial::HandleButtonPress()
{
    if (LocationsScreenManager* locations = locationsScreenManager.Get())
    {
        locations->BackToLocationsScreenButtonClick();
    }
    if (SelectionButton* button = teamSelectionButton.Get())
    {
        button->HandleButtonPress();
    }
    OnTutorialComplete();
}

} // namespace game
