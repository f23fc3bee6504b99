#pragma once
// LevelSetEvent: kept for authored content; nothing publishes or listens to it.

namespace game
{

struct LevelSetEvent
{
    int Level = 0;
};

} // namespace game
