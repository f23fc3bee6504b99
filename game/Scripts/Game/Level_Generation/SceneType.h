#pragma once

#include <cstdint>

namespace game
{

// What LevelManager.LoadScene switches to: the menu ("Main Menu") or a battle ("Gameplay").
enum class SceneType : std::int32_t
{
    Menu = 0,
    Game = 1,
};

} // namespace game
