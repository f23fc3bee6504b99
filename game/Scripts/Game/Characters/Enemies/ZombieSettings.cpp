/*
 * Reads one zombie template's record into the fields that ZombieTemplates builds from. Numbers are
 * checked against the ranges below, while the avoidance level arrives as a word and is turned into
 * its enum value here. Fields start with the defaults from the class.
 */
#include "Scripts/Game/Characters/Enemies/ZombieSettings.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>
#include <string>

namespace game
{

namespace
{
// Sane ranges of the authored numbers (world units, units per second squared, degrees per second,
// coins). A zombie's body and reach must fit on the road; a reward past the top would flood the coins.
constexpr engine::FloatRange ReachRange = engine::FloatRange::Above(0.0f, 50.0f);
// Shared by the body's radius and height and by the agent's radius; zero is excluded.
constexpr engine::FloatRange BodySizeRange = engine::FloatRange::Above(0.0f, 10.0f);
constexpr engine::FloatRange AccelerationRange = engine::FloatRange::Above(0.0f, 1000.0f);
constexpr engine::FloatRange AngularSpeedRange = engine::FloatRange::Above(0.0f, 10000.0f);
// Unlike the ranges above, this one includes its lower bound, so a zombie may pay nothing.
constexpr engine::FloatRange RewardRange{0.0f, 1e7f};
} // namespace

void ZombieSettings::Read(engine::AssetReader& reader)
{
    reader.Read("characterSettings", characterSettings);
    reader.Read("range", range, ReachRange);
    reader.Read("heightOffset", heightOffset, false);
    reader.Read("bodyRadius", bodyRadius, BodySizeRange, false);
    reader.Read("bodyHeight", bodyHeight, BodySizeRange, false);
    reader.Read("agentRadius", agentRadius, BodySizeRange, false);
    reader.Read("agentAcceleration", agentAcceleration, AccelerationRange, false);
    reader.Read("agentAngularSpeed", agentAngularSpeed, AngularSpeedRange, false);
    std::string avoidance;
    // Read into a local string first, so an unknown word never touches the field.
    if (reader.Read("agentAvoidance", avoidance, false))
    {
        // The order must match the values of NavigationAvoidance, because the position in this
        // list becomes the enum value: "good" is at index 3 and is cast from 3.
        static constexpr const char* Names[] = {"none", "low", "medium", "good", "high"};
        auto found = std::find(std::begin(Names), std::end(Names), avoidance);
        if (found == std::end(Names))
        {
            // Nothing is assigned on this path. The message holds because the field still has its
            // default, Medium.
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
    reader.Read("rewardAmount", rewardAmount, RewardRange);
    reader.Read("animatorController", animatorController, false);
    reader.Read("deathEffect", deathEffect, false);
}

} // namespace game
