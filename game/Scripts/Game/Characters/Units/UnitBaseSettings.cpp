#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"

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

void UnitBaseSettings::Read(engine::AssetReader& reader)
{
    reader.Read("range", range);
    reader.Read("shootStopDistance", shootStopDistance);
    reader.Read("bodyRadius", bodyRadius);
    reader.Read("bodyHeight", bodyHeight);
    reader.Read("agentRadius", agentRadius);
    reader.Read("agentHeight", agentHeight);
    reader.Read("agentAcceleration", agentAcceleration);
    reader.Read("agentAngularSpeed", agentAngularSpeed);
    reader.Read("agentStoppingDistance", agentStoppingDistance);
}

void UnitBaseSettings::Validate(engine::AssetReader& reader)
{
    const UnitBaseSettings defaults;
    RequirePositive(reader, "range", range, defaults.range);
    RequirePositive(reader, "shootStopDistance", shootStopDistance, defaults.shootStopDistance);
    RequirePositive(reader, "bodyRadius", bodyRadius, defaults.bodyRadius);
    RequirePositive(reader, "bodyHeight", bodyHeight, defaults.bodyHeight);
    RequirePositive(reader, "agentRadius", agentRadius, defaults.agentRadius);
    RequirePositive(reader, "agentHeight", agentHeight, defaults.agentHeight);
    RequirePositive(reader, "agentAcceleration", agentAcceleration, defaults.agentAcceleration);
    RequirePositive(reader, "agentAngularSpeed", agentAngularSpeed, defaults.agentAngularSpeed);
    if (!(agentStoppingDistance >= 0.0f))
    {
        reader.Error("agentStoppingDistance",
                     fmt::format("must not be negative but is {}; using {}", agentStoppingDistance,
                                 defaults.agentStoppingDistance));
        agentStoppingDistance = defaults.agentStoppingDistance;
    }
}

} // namespace game
