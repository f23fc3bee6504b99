#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"

#include <fmt/format.h>

namespace game
{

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
    reader.Read("meleeHitEffect", meleeHitEffect, false);
    reader.Read("meleeSlashEffect", meleeSlashEffect, false);
    reader.Read("upgradeEffect", upgradeEffect, false);
    SFX::Read(reader, "hitSfx", hitSfx, false);
}

void UnitBaseSettings::Validate(engine::AssetReader& reader)
{
    const UnitBaseSettings defaults;
    reader.RequirePositive("range", range, defaults.range);
    reader.RequirePositive("shootStopDistance", shootStopDistance, defaults.shootStopDistance);
    reader.RequirePositive("bodyRadius", bodyRadius, defaults.bodyRadius);
    reader.RequirePositive("bodyHeight", bodyHeight, defaults.bodyHeight);
    reader.RequirePositive("agentRadius", agentRadius, defaults.agentRadius);
    reader.RequirePositive("agentHeight", agentHeight, defaults.agentHeight);
    reader.RequirePositive("agentAcceleration", agentAcceleration, defaults.agentAcceleration);
    reader.RequirePositive("agentAngularSpeed", agentAngularSpeed, defaults.agentAngularSpeed);
    if (!(agentStoppingDistance >= 0.0f))
    {
        reader.Error("agentStoppingDistance",
                     fmt::format("must not be negative but is {}; using {}", agentStoppingDistance,
                                 defaults.agentStoppingDistance));
        agentStoppingDistance = defaults.agentStoppingDistance;
    }
}

} // namespace game
