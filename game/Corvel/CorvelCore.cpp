/*
 * Creates the persistent host object, then collects, orders and runs the launch initializers. The
 * host is remembered in per-world state, and InitializeManagerBehaviour parents new service
 * objects under it.
 */
#include "Corvel/CorvelCore.h"

#include "engine/core/World.h"

#include <cctype>
#include <utility>

namespace game
{

namespace
{
struct CoreState
{
    engine::ObjectRef<engine::GameObject> behavioursHolder;
};
} // namespace

void CorvelCore::Initialize(std::vector<LaunchInitializer> gameInitializers)
{
    // The host comes first because initializers may call InitializeManagerBehaviour, which needs
    // it as a parent.
    CreateManagersBehavioursHolder();
    InitializeManagers(std::move(gameInitializers));
}

std::string CorvelCore::SpacedName(std::string_view className)
{
    std::string spaced;
    spaced.reserve(className.size() + 8);
    for (std::size_t i = 0; i < className.size(); ++i)
    {
        // The character tests take unsigned values; a negative char would be undefined behaviour.
        auto c = static_cast<unsigned char>(className[i]);
        // Each capital in a run is split too: "UIManager" gives "U I Manager".
        if (i > 0 && std::isupper(c) && std::isalnum(static_cast<unsigned char>(className[i - 1])))
        {
            spaced.push_back(' ');
        }
        spaced.push_back(className[i]);
    }
    return spaced;
}

engine::Transform* CorvelCore::BehavioursHolder()
{
    // Also null once the host has been destroyed, since the reference is looked up on each call.
    engine::GameObject* holder = engine::WorldState<CoreState>::Get().behavioursHolder.Get();
    return holder ? &holder->transform : nullptr;
}

void CorvelCore::CreateManagersBehavioursHolder()
{
    engine::GameObject* holder = engine::GameObject::Create(std::string(ManagersBehavioursParentName));
    holder->DontDestroyOnLoad();
    engine::WorldState<CoreState>::Get().behavioursHolder = holder;
}

void CorvelCore::InitializeManagers(std::vector<LaunchInitializer> gameInitializers)
{
    InitializeOnLaunch::RunAll(
        InitializeOnLaunch::Order(InitializeOnLaunch::Registrations(std::move(gameInitializers))));
}

} // namespace game
