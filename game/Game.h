#pragma once
// Game: how a world becomes the game. RegisterContent makes the record types, scenes and templates
// known; Launch runs the start-up (display settings, services in dependency order) and queues the
// first scene, "Boot", which the first frame loads.

namespace game
{

class Game
{
public:
    // Process-wide record types (once) and this world's scenes and templates.
    static void RegisterContent();
    // Start-up of this world; call after RegisterContent and before the first frame.
    static void Launch();
};

} // namespace game
