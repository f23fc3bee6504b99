#pragma once
// LevelStartEvent: a level started, for the analytics adapters (nothing in the game publishes it).

namespace game
{

struct LevelStartEvent
{
    int Level = 0;
};

} // namespace game
