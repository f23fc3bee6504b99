/*
 * Loads the tuning numbers of the unit template and checks each against a range shared by values
 * of one kind: reach and stop distance, body and agent sizes. The effect paths and the hit sound
 * carry no range.
 */
#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"

#include <fmt/format.h>

namespace game
{

namespace
{
// Sane ranges of the authored numbers (world units, units per second squared, degrees per second).
constexpr engine::FloatRange DistanceRange = engine::FloatRange::Above(0.0f, 100.0f);
constexpr engine::FloatRange BodySizeRange = engine::FloatRange::Above(0.0f, 10.0f);
constexpr engine::FloatRange AccelerationRange = engine::FloatRange::Above(0.0f, 1000.0f);
constexpr engine::FloatRange AngularSpeedRange = engine::FloatRange::Above(0.0f, 10000.0f);
// Unlike the ranges above, this one includes 0: an agent may stop exactly at its goal, while a
// body of no size or an agent that cannot accelerate would not work.
constexpr engine::FloatRange StoppingDistanceRange{0.0f, 100.0f};
} // namespace

void UnitBaseSettings::Read(engine::AssetReader& reader)
{
    reader.Read("range", range, DistanceRange);
    reader.Read("shootStopDistance", shootStopDistance, DistanceRange);
    reader.Read("bodyRadius", bodyRadius, BodySizeRange);
    reader.Read("bodyHeight", bodyHeight, BodySizeRange);
    reader.Read("agentRadius", agentRadius, BodySizeRange);
    reader.Read("agentHeight", agentHeight, BodySizeRange);
    reader.Read("agentAcceleration", agentAcceleration, AccelerationRange);
    reader.Read("agentAngularSpeed", agentAngularSpeed, AngularSpeedRange);
    reader.Read("agentStoppingDistance", agentStoppingDistance, StoppingDistanceRange);
    // Each of these paths may stay empty; the template builder then adds no child for it and
    // leaves the unit's pointer null.
    reader.Read("meleeHitEffect", meleeHitEffect, false);
    reader.Read("meleeSlashEffect", meleeSlashEffect, false);
    reader.Read("upgradeEffect", upgradeEffect, false);
    SFX::Read(reader, "hitSfx", hitSfx, false);
}

} // namespace game
