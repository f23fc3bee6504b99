#pragma once
// CorvelCore: the framework's entry. Before the first scene exists it creates the persistent host
// object "Systems Managers Behaviours" and runs every launch initializer once, in dependency order:
// the framework's and those the game names. Services that need per-frame work get a host component
// under that object.

#include "Corvel/Utilities/InitializeOnLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeId.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

class CorvelCore
{
public:
    static constexpr std::string_view ManagersBehavioursParentName = "Systems Managers Behaviours";

    // Runs once per world, before the first scene is loaded. `gameInitializers` are the game's own
    // launch initializers in registration order; they register after the framework's.
    static void Initialize(std::vector<LaunchInitializer> gameInitializers);

    // A new object named after T with spaces before inner capitals ("Pub Sub Manager Behaviour"),
    // parented under the host object, carrying a new T; lives for the whole run.
    template <class T> static T* InitializeManagerBehaviour()
    {
        engine::GameObject* object =
            engine::GameObject::Create(SpacedName(engine::TypeId::Of<T>().Name()), BehavioursHolder());
        return object->AddComponent<T>();
    }

    // "PubSubManagerBehaviour" -> "Pub Sub Manager Behaviour": a space before every capital that
    // follows a letter or digit.
    static std::string SpacedName(std::string_view className);

    // The persistent host object's transform; none before Initialize.
    static engine::Transform* BehavioursHolder();

private:
    static void CreateManagersBehavioursHolder();
    static void InitializeManagers(std::vector<LaunchInitializer> gameInitializers);
};

} // namespace game
