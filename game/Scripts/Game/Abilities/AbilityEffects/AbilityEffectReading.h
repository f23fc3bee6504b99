#pragma once
// Small readers shared by the ability effect assets.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace game
{

// Sane ranges shared by the ability effects: view points a little past the screen's edges, and
// distances, heights and pauses (world units, seconds) far past any ability's reach.
inline constexpr engine::FloatRange ViewPointRange{-2.0f, 3.0f};
inline constexpr engine::FloatRange PositiveRange = engine::FloatRange::Above(0.0f, 1e4f);
inline constexpr engine::FloatRange DistanceRange{0.0f, 1e4f};
inline constexpr engine::FloatRange ShakePowerRange{0.0f, 100.0f};

// A view point written as [x, y]; a missing field keeps `out`, a malformed one is reported.
inline bool ReadViewPoint(const engine::AssetReader& reader, std::string_view field, engine::Vector2& out)
{
    const std::optional<engine::AssetReader> value = reader.Array(field, false);
    if (!value)
    {
        return false;
    }
    std::vector<float> point;
    if (!reader.Read(field, point, ViewPointRange) || point.size() != 2)
    {
        reader.Error(field, "must be a view point [x, y]; keeping the default");
        return false;
    }
    out = {point[0], point[1]};
    return true;
}

// A number that must be above 0 and at most `PositiveRange.max`; a bad one is reported and replaced
// by `fallback`.
inline void ReadPositive(const engine::AssetReader& reader, std::string_view field, float& out,
                         float fallback, bool required = true)
{
    float value = out;
    if (reader.Read(field, value, required))
    {
        reader.Require(field, value, PositiveRange, fallback);
        out = value;
    }
}

} // namespace game
