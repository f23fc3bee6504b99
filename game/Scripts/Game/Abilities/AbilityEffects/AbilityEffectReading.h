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
    const std::optional<engine::AssetReader> value = reader.Array(field, false);
    if (!value)
    {
        return false;
    }
    if (value->Size() != 2 || value->Item(0).Kind() != engine::AssetKind::Number ||
        value->Item(1).Kind() != engine::AssetKind::Number)
    {
        reader.Error(field, "must be a view point [x, y]; keeping the default");
        return false;
    }
    out = {value->Item(0).AsFloat(), value->Item(1).AsFloat()};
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
