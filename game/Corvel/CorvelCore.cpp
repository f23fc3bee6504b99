#include "Corvel/CorvelCore.h"

#include "Corvel/Utilities/InitializeOnLaunch.h"
#include "engine/core/World.h"

#include <cctype>

namespace game
{

namespace
{
struct CoreState
{
    engine::ObjectRef<engine::GameObject> behavioursHolder;
};
} // namespace

void CorvelCore::Initialize()
{
    CreateManagersBehavioursHolder();
    InitializeManagers();
}

std::string CorvelCore::SpacedName(std::string_view className)
{
    std::string spaced;
    spaced.reserve(className.size() + 8);
    for (std::size_t i = 0; i < className.size(); ++i)
    {
        auto c = static_cast<unsigned char>(className[i]);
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
    engine::GameObject* holder = engine::WorldState<CoreState>::Get().behavioursHolder.Get();
    return holder ? &holder->transform : nullptr;
}

void CorvelCore::CreateManagersBehavioursHolder()
{
    engine::GameObject* holder = engine::GameObject::Create(std::string(ManagersBehavioursParentName));
    holder->DontDestroyOnLoad();
    engine::WorldState<CoreState>::Get().behavioursHolder = holder;
}

void CorvelCore::InitializeManagers()
{
    InitializeOnLaunch::RunAll(InitializeOnLaunch::Order(InitializeOnLaunch::Registrations()));
}

} // namespace game
