#pragma once
// FightButtonTutorial: after the level spot, points at the play button; the tap plays.

#include "Scripts/UI/Tutorial/System/ChainTutorialController.h"

namespace game
{

class LocationsScreenManager;

class FightButtonTutorial : public ChainTutorialController
{
public:
    // Authored.
    engine::ObjectRef<LocationsScreenManager> locationsScreenManager;

    void HandleButtonPress() override;
};

} // namespace game
