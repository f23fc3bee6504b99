/*
 * Reads single authored fields into typed values and checks their shape before the caller's
 * variable is touched. Simple types pass straight to the AssetReader, while floats, vectors and
 * colours are parsed into locals first and stored once they pass. Enumerations go through
 * ReadEnumIndex, which works on plain names so that the header's template stays small.
 */
#include "engine/ui/ScreenFields.h"

#include <cmath>
#include <fmt/format.h>

namespace engine
{

namespace
{

} // namespace

bool ReadField(const AssetReader& fields, std::string_view field, float& out, bool required)
{
    // Read into a local, so that an infinite or NaN value is reported without reaching the
    // caller's variable.
    float value = out;
    if (!fields.Read(field, value, required))
    {
        return false;
    }
    if (!std::isfinite(value))
    {
        fields.Error(field, "holds a number that is not finite");
        return false;
    }
    out = value;
    return true;
}

bool ReadField(const AssetReader& fields, std::string_view field, int& out, bool required)
{
    return fields.Read(field, out, required);
}

bool ReadField(const AssetReader& fields, std::string_view field, bool& out, bool required)
{
    return fields.Read(field, out, required);
}

bool ReadField(const AssetReader& fields, std::string_view field, std::string& out, bool required)
{
    return fields.Read(field, out, required);
}

bool ReadField(const AssetReader& fields, std::string_view field, Vector2& out, bool required)
{
    std::vector<float> values;
    if (!fields.Read(field, values, required))
    {
        return false;
    }
    if (values.size() != 2)
    {
        fields.Error(field, fmt::format("should be [x, y] but has {} numbers", values.size()));
        return false;
    }
    if (!std::isfinite(values[0]) || !std::isfinite(values[1]))
    {
        fields.Error(field, "holds a number that is not finite");
        return false;
    }
    out = Vector2{values[0], values[1]};
    return true;
}

bool ReadField(const AssetReader& fields, std::string_view field, Color& out, bool required)
{
    // The kind is looked at first because a colour has two spellings: a text goes to the hex
    // parser and an array to the number checks below.
    const AssetKind kind = fields.KindOf(field);
    if (kind == AssetKind::Text)
    {
        std::string text;
        fields.Read(field, text);
        if (std::optional<Color> color = ParseHexColor(text))
        {
            out = *color;
            return true;
        }
        fields.Error(field, fmt::format("should be \"#RRGGBB\" or \"#RRGGBBAA\" but is \"{}\"", text));
        return false;
    }
    if (kind != AssetKind::Array)
    {
        // A missing optional colour returns false silently; a value of a wrong kind is reported
        // even when the field is optional.
        if (kind != AssetKind::Missing || required)
        {
            fields.Error(field, "should be a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
        }
        return false;
    }
    std::vector<float> parts;
    if (!fields.Read(field, parts))
    {
        return false;
    }
    if (parts.size() != 3 && parts.size() != 4)
    {
        fields.Error(field,
                     fmt::format("should be [r, g, b] or [r, g, b, a] but has {} numbers", parts.size()));
        return false;
    }
    for (float part : parts)
    {
        // Written as !(in range) so a NaN is refused too.
        if (!(part >= 0.0f && part <= 1.0f))
        {
            fields.Error(field, fmt::format("holds {}, outside 0..1", part));
            return false;
        }
    }
    out = Color{parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : 1.0f};
    return true;
}

int detail::HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view text)
{
    // With the length fixed at 7 or 9, the digits after the '#' come in whole pairs, so text[i +
    // 1] below never runs past the end.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#')
    {
        return std::nullopt;
    }
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Each step turns two digits into one part: "#FF8000" gives 255, 128 and 0, stored as 1, about
    // 0.5 and 0. Alpha keeps its initial 1 when the text has no fourth pair.
    for (std::size_t i = 1, part = 0; i < text.size(); i += 2, ++part)
    {
        const int high = detail::HexDigit(text[i]);
        const int low = detail::HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        parts[part] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

namespace detail
{

std::optional<std::size_t> ReadEnumIndex(const AssetReader& fields, std::string_view field,
                                         const std::vector<std::string_view>& names, bool required)
{
    std::string text;
    if (!fields.Read(field, text, required))
    {
        return std::nullopt;
    }
    // The comparison is exact, letter case included, and the first match wins. The index returned
    // is a position in `names`, so the caller's value table must have the same order.
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (names[i] == text)
        {
            return i;
        }
    }
    fields.Error(field, fmt::format("is \"{}\", which is none of {}", text, fmt::join(names, ", ")));
    return std::nullopt;
}

} // namespace detail

} // namespace engine
