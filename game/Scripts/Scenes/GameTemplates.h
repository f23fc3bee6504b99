#pragma once
// GameTemplates: the templates of the game, registered with the world under their resource paths
// (engine::Templates). Structure lives in the factories; tuned numbers in the assets they read.

namespace game
{

class GameTemplates
{
public:
    // Registers every template with the current world; Game::RegisterContent calls it for each world.
    static void Register();
};

} // namespace game
