#pragma once
// OpenTeamMenuTutorial: once a character has been unlocked in play and not yet seen in team
// selection, points at the team page's menu button; the tap leaves a location map for the carousel
// and opens team selection. Whether the character is new is read as the menu is made, before the
// team page can show it by itself.

#include "Scripts/UI/Tutorial/System/TutorialController.h"

namespace game
{

class LocationsScreenManager;
class SelectionButton;
class UnitSettings;

class OpenTeamMenuTutorial : public TutorialController
{
public:
    // Authored.
    UnitSettings* unitSettings = nullptr;
    engine::ObjectRef<SelectionButton> teamSelectionButton;
    engine::ObjectRef<LocationsScreenManager> locationsScreenManager;

    void Init() override;
    void HandleButtonPress() override;
};

} // namespace game
