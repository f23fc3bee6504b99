#pragma once
// InitializeOnLaunch: the launch initializers of the game's services, each a static parameterless
// routine of its class with the classes whose initializers must run before it. Registration tables
// stand in for run-time discovery: the framework's own (LaunchTable.cpp) comes first, then the one
// the game hands to CorvelCore::Initialize; their order is the registration order.

#include "engine/core/TypeId.h"

#include <string_view>
#include <vector>

namespace game
{

struct LaunchInitializer
{
    engine::TypeId owner;
    std::string_view routineName;
    void (*routine)() = nullptr;
    std::vector<engine::TypeId> dependencies;

    bool DependsOn(engine::TypeId type) const;
};

class InitializeOnLaunch
{
public:
    // The framework's own initializers, in registration order.
    static std::vector<LaunchInitializer> FrameworkRegistrations();
    // Every registered initializer in registration order: the framework's, then `gameInitializers`.
    static std::vector<LaunchInitializer> Registrations(std::vector<LaunchInitializer> gameInitializers);

    // Orders the initializers so each runs after the classes it depends on. A pair of classes that
    // depend on each other is logged ("Reciprocal Interdependence between A and B") and left in place.
    // A longer cycle is logged naming its classes; those keep their registration order among themselves.
    static std::vector<LaunchInitializer> Order(std::vector<LaunchInitializer> initializers);

    // Runs each initializer once, first to last.
    static void RunAll(const std::vector<LaunchInitializer>& ordered);
};

} // namespace game
