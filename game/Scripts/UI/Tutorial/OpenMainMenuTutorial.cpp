/*
 * Forwards the tap to the menu button before completing; with no button linked, the step still
 * completes.
 */
#include "Scripts/UI/Tutorial/OpenMainMenuTutorial.h"

#include "Scripts/UI/Main_Menu/SelectionButton.h"

namespace game
{

void OpenMainMenuTutorial::HandleButtonPress()
{
    ChainTutorialController::HandleButtonPress();
    if (SelectionButton* button = mainMenuSelectionButton.Get())
    {
        button->HandleButtonPress();
    }
    OnTutorialComplete();
}

} // namespace game
