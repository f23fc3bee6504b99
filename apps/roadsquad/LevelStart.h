#pragma once
// LevelStart: `--level N` goes the way a player goes: launch, "Boot", "Main Menu" with its first-run
// set-up, then the level is selected and the battle loaded with the saved team, as soon as the menu
// is up and idle. Works the same with and without a window.

#include <string>

namespace roadsquad
{

class LevelStart
{
public:
    // Asks for a battle of level `number` (1..27) once the menu is ready; call after Game::Launch.
    static void Request(int number);
    // True once the request was handed to the scene flow (or refused, which is logged).
    static bool Done();
};

} // namespace roadsquad
