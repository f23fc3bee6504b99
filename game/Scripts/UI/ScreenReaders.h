#pragma once
// ScreenReaders: how the game's interface components read their authored fields from JSON screens
// (engine::ScreenTemplates), and the screens of the game registered for each world.

namespace game
{

class ScreenReaders
{
public:
    // The readers of the game's components, the engine's own and the layer names; once per process.
    static void Register();
    // Registers every screen of the game with the current world's templates.
    static void RegisterScreens();
};

} // namespace game
