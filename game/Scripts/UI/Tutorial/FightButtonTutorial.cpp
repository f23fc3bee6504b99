/*
 * Answers the player's tap by releasing the previous step and completing first, then forwards the
 * press to the locations screen if it exists.
 */
#include "Scripts/UI/Tutorial/FightButtonTutorial.h"

#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"

namespace game
{

void FightButtonTutorial::HandleButtonPress()
{
    ChainTutorialController::HandleButtonPress();
    // On record before the battle loads.
    OnTutorialComplete();
    if (LocationsScreenManager* locations = locationsScreenManager.Get())
    {
        locations->OnPlayButtonClick();
    }
}

} // namespace game
