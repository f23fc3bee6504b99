#pragma once

#include <cstdint>

namespace game
{

// Progress of one level; ordered, and it only ever goes up.
enum class LevelState : std::int32_t
{
    Locked = 0,
    Unlocked = 1,
    Completed = 2,
};

} // namespace game
