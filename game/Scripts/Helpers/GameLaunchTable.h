#pragma once
// GameLaunchTable: the launch initializers of the game's own services, in registration order, each
// with the classes whose initializers must run first. They register after the framework's; the
// game's start-up hands them to CorvelCore::Initialize.

#include "Corvel/Utilities/InitializeOnLaunch.h"

#include <vector>

namespace game
{

class GameLaunchTable
{
public:
    static std::vector<LaunchInitializer> Registrations();
};

} // namespace game
