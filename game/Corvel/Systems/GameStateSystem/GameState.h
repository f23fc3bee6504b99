#pragma once

#include <cstdint>

namespace game
{

// The global state of the game; the music follows it.
enum class GameState : std::int32_t
{
    None = 0,
    Menu = 1,
    Game = 2,
    LevelComplete = 3,
    LevelFailed = 4,
};

const char* ToString(GameState state);

} // namespace game
