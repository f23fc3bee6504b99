#pragma once
// SocialEventsManager: reports level starts and ends as the social network's level-achieved app
// event. At launch it creates its host component, which starts the client and reports app
// activations, and listens to LevelStartEvent and LevelCompleteEvent on the event bus.

#include "Scripts/Events/LevelCompleteEvent.h"
#include "Scripts/Events/LevelStartEvent.h"

namespace game
{

class SocialEventsManager
{
public:
    static void Initialize();

    // Content id "level_started" and the level.
    static void HandleLevelStart(const LevelStartEvent& levelStart);
    // Content id "leve_achieved" (the name the reports have always carried), the level and success.
    static void HandleLevelComplete(const LevelCompleteEvent& levelComplete);
};

} // namespace game
