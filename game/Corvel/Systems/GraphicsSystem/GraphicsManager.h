#pragma once
// GraphicsManager: display settings applied once before the first scene: the screen never sleeps,
// 60 frames per second are aimed at, vertical synchronisation is off.

namespace game
{

class GraphicsManager
{
public:
    static void Initialize();
};

} // namespace game
