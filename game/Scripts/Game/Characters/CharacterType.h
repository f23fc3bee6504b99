#pragma once

#include <cstdint>

namespace game
{

// Who a character fights for; abilities pick their victims by it.
enum class CharacterType : std::int32_t
{
    Base = 0,
    Unit = 1,
    Enemy = 2,
};

} // namespace game
