#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <string>

namespace game
{

void ZombieSettings::Read(engine::AssetReader& reader)
{
    reader.Read("characterSettings", characterSettings);
    reader.Read("range", range);
    reader.Read("heightOffset", heightOffset, false);
    reader.Read("bodyRadius", bodyRadius, false);
    reader.Read("bodyHeight", bodyHeight, false);
    reader.Read("agentRadius", agentRadius, false);
    reader.Read("agentAcceleration", agentAcceleration, false);
    reader.Read("agentAngularSpeed", agentAngularSpeed, false);
    std::string avoidance;
    if (reader.Read("agentAvoidance", avoidance, false))
    {
        static constexpr const char* Names[] = {"none", "low", "medium", "good", "high"};
        auto found = std::find(std::begin(Names), std::end(Names), avoidance);
        if (found == std::end(Names))
        {
            reader.Error("agentAvoidance",
                         fmt::format("\"{}\" is none of none, low, medium, good or high; using "
                                     "medium",
                                     avoidance));
        }
        else
        {
            agentAvoidance = static_cast<engine::NavigationAvoidance>(found - std::begin(Names));
        }
    }
    reader.Read("rewardAmount", rewardAmount);
    reader.Read("animatorController", animatorController, false);
    reader.Read("deathEffect", deathEffect, false);
}

void ZombieSettings::Validate(engine::AssetReader& reader)
{
    const ZombieSettings defaults;
    reader.RequirePositive("range", range, defaults.range);
    reader.RequirePositive("bodyRadius", bodyRadius, defaults.bodyRadius);
    reader.RequirePositive("bodyHeight", bodyHeight, defaults.bodyHeight);
    reader.RequirePositive("agentRadius", agentRadius, defaults.agentRadius);
    reader.RequirePositive("agentAcceleration", agentAcceleration, defaults.agentAcceleration);
    reader.RequirePositive("agentAngularSpeed", agentAngularSpeed, defaults.agentAngularSpeed);
    if (!(rewardAmount >= 0.0f))
    {
        reader.Error("rewardAmount", fmt::format("must not be negative but is {}; using {}", rewardAmount,
                                                 defaults.rewardAmount));
        rewardAmount = defaults.rewardAmount;
    }
}

} // namespace game
