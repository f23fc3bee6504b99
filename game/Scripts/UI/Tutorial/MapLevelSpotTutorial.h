#pragma once
// MapLevelSpotTutorial: points at the spot of targetLevel on the entered map (a world-space target).
// It waits for the first location entry of the scene and starts then when the level is unlocked; a
// level already completed when the menu loads completes the step at once, showing nothing. The tap
// only completes the step: the indicator over the spot is interface, so the map's picker leaves it.

#include "Scripts/UI/Tutorial/System/TutorialController.h"

namespace game
{

class LevelSettings;
class LocationsScreenManager;

class MapLevelSpotTutorial : public TutorialController
{
public:
    // Authored.
    LevelSettings* targetLevel = nullptr;
    engine::ObjectRef<LocationsScreenManager> locationsScreenManager;

    void Init() override;
    void HandleButtonPress() override;

protected:
    void OnDestroy() override;

private:
    void HandleLocationEnter();

    engine::Subscription locationEnter;
};

} // namespace game
