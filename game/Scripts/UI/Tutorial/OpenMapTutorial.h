#pragma once
// OpenMapTutorial: the first step of the menu: it starts at once and points at the location card's
// Enter button; the tap enters the selected location. The play button's idle animations stop for it.

#include "Scripts/UI/Tutorial/System/TutorialController.h"

#include <vector>

namespace game
{

class LocationsScreenManager;

class OpenMapTutorial : public TutorialController
{
public:
    // Authored.
    engine::ObjectRef<LocationsScreenManager> locationsScreenManager;
    // Objects that animate the play button while no tutorial runs; removed when this step starts.
    std::vector<engine::ObjectRef<engine::GameObject>> playButtonAnimations;

    void Init() override;
    void HandleButtonPress() override;
};

} // namespace game
