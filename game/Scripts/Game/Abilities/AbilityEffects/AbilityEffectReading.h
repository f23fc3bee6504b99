#pragma once
// Small readers shared by the ability effect assets.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <fmt/format.h>
#include <string_view>

namespace game
{

// A view point written as [x, y]; a missing field keeps `out`, a malformed one is reported.
inline bool ReadViewPoint(const engine::AssetReader& reader, std::string_view field, engine::Vector2& out)
{
    const nlohmann::json* value = reader.Array(field, false);
    if (!value)
    {
        return false;
    }
    if (value->size() != 2 || !(*value)[0].is_number() || !(*value)[1].is_number())
    {
        reader.Error(field, "must be a view point [x, y]; keeping the default");
        return false;
    }
    out = {(*value)[0].get<float>(), (*value)[1].get<float>()};
    return true;
}

// A number that must be above 0; a bad one is reported and replaced by `fallback`.
inline void ReadPositive(const engine::AssetReader& reader, std::string_view field, float& out,
                         float fallback, bool required = true)
{
    if (reader.Read(field, out, required))
    {
        reader.RequirePositive(field, out, fallback);
    }
}

} // namespace game
