#include "Scripts/Helpers/StaticManagerResetter.h"

#include "engine/core/World.h"

#include <vector>

namespace game
{

namespace
{
struct ResetterState
{
    std::vector<std::function<void()>> registries;
};
} // namespace

void StaticManagerResetter::AddRegistry(std::function<void()> reset)
{
    engine::WorldState<ResetterState>::Get().registries.push_back(std::move(reset));
}

void StaticManagerResetter::Awake()
{
    for (const auto& reset : engine::WorldState<ResetterState>::Get().registries)
    {
        reset();
    }
}

} // namespace game
