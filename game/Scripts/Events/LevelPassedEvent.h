#pragma once
// LevelPassedEvent: a level to complete (nothing in the game publishes it).
// Passed by value; pointers in it are valid only during the delivery.

namespace game
{

class LevelSettings;

struct LevelPassedEvent
{
    ::game::LevelSettings* LevelSettings = nullptr;
};

} // namespace game
