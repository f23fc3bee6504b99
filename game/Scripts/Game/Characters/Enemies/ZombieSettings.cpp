#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"

#include <fmt/format.h>

namespace game
{

namespace
{
void RequirePositive(engine::AssetReader& reader, const char* field, float& value, float fallback)
{
    if (!(value > 0.0f))
    {
        reader.Error(field, fmt::format("must be above 0 but is {}; using {}", value, fallback));
        value = fallback;
    }
}
} // namespace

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
    reader.Read("rewardAmount", rewardAmount);
    reader.Read("animatorController", animatorController, false);
    reader.Read("deathEffect", deathEffect, false);
}

void ZombieSettings::Validate(engine::AssetReader& reader)
{
    const ZombieSettings defaults;
    RequirePositive(reader, "range", range, defaults.range);
    RequirePositive(reader, "bodyRadius", bodyRadius, defaults.bodyRadius);
    RequirePositive(reader, "bodyHeight", bodyHeight, defaults.bodyHeight);
    RequirePositive(reader, "agentRadius", agentRadius, defaults.agentRadius);
    RequirePositive(reader, "agentAcceleration", agentAcceleration, defaults.agentAcceleration);
    RequirePositive(reader, "agentAngularSpeed", agentAngularSpeed, defaults.agentAngularSpeed);
    if (!(rewardAmount >= 0.0f))
    {
        reader.Error("rewardAmount", fmt::format("must not be negative but is {}; using {}", rewardAmount,
                                                 defaults.rewardAmount));
        rewardAmount = defaults.rewardAmount;
    }
}

} // namespace game
