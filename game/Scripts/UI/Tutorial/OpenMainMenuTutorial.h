#pragma once
// OpenMainMenuTutorial: after the new character joined the team, points at the main page's menu
// button; the tap goes back to the main page.

#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"

namespace game
{

class SelectionButton;

class OpenMainMenuTutorial : public ChainTutorialController
{
public:
    // Authored.
    engine::ObjectRef<SelectionButton> mainMenuSelectionButton;

    void HandleButtonPress() override;
};

} // namespace game
