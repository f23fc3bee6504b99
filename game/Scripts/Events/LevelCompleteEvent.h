#pragma once
// LevelCompleteEvent: a level ended, for the analytics adapters (nothing in the game publishes it).

namespace game
{

struct LevelCompleteEvent
{
    bool Success = false;
    int Level = 0;
    int Score = 0;
    int Time = 0;
};

} // namespace game
