#pragma once
// AnalyticsEventsManager: reports level starts and ends to the analytics service. At launch it
// activates the service and listens to LevelStartEvent and LevelCompleteEvent on the event bus
// (nothing in the game publishes them yet).

#include "Scripts/Events/LevelCompleteEvent.h"
#include "Scripts/Events/LevelStartEvent.h"

namespace game
{

class AnalyticsEventsManager
{
public:
    static void Initialize();

    // "level_start" {"level"}, then a send.
    static void HandleLevelStart(const LevelStartEvent& levelStart);
    // "level_finish" {"level", "result" ("win"/"lose"), "time", "progress" (the score)}, then a send.
    static void HandleLevelComplete(const LevelCompleteEvent& levelComplete);
};

} // namespace game
