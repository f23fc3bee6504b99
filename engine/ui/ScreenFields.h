#pragma once
// ScreenFields: what the component readers of screens (ScreenTemplates) share to read their fields,
// so a reader for a new widget is one line a field:
//
//   ReadField(fields, "fontSize", text->fontSize);
//   ReadField(fields, "color", text->color);
//   ReadField(fields, "alignment", text->alignment, TextAnchorNames);
//
// Every ReadField reads `field` when it is there and leaves `out` as it is when it is missing (silent
// unless `required`) or wrong (logged with the asset path and field). It returns whether `out` was
// set.
//
// Shapes: a vector is [x, y]; a colour is [r, g, b] or [r, g, b, a] with parts in 0..1 (alpha 1 when
// left out), or "#RRGGBB" / "#RRGGBBAA"; an enumeration is the C++ name of its value ("Radial360").

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// One authored name of an enumeration's value; readers keep a table of them per enumeration.
template <class E> struct EnumName
{
    std::string_view name;
    E value;
};

bool ReadField(const AssetReader& fields, std::string_view field, float& out, bool required = false);
bool ReadField(const AssetReader& fields, std::string_view field, int& out, bool required = false);
bool ReadField(const AssetReader& fields, std::string_view field, bool& out, bool required = false);
bool ReadField(const AssetReader& fields, std::string_view field, std::string& out, bool required = false);
bool ReadField(const AssetReader& fields, std::string_view field, Vector2& out, bool required = false);
bool ReadField(const AssetReader& fields, std::string_view field, Color& out, bool required = false);

// The colour written as "#RRGGBB" or "#RRGGBBAA" (either case); none for any other text.
std::optional<Color> ParseHexColor(std::string_view text);

namespace detail
{
// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigit(char c);

// Reads the text of `field` and finds it among `names`; the index found, or none (logged with the
// names it may hold).
std::optional<std::size_t> ReadEnumIndex(const AssetReader& fields, std::string_view field,
                                         const std::vector<std::string_view>& names, bool required);
} // namespace detail

template <class E, std::size_t N>
bool ReadField(const AssetReader& fields, std::string_view field, E& out, const EnumName<E> (&names)[N],
               bool required = false)
{
    if (!required && !fields.Has(field))
    {
        return false;
    }
    std::vector<std::string_view> texts;
    texts.reserve(N);
    for (const EnumName<E>& entry : names)
    {
        texts.push_back(entry.name);
    }
    const std::optional<std::size_t> index = detail::ReadEnumIndex(fields, field, texts, required);
    if (!index)
    {
        return false;
    }
    out = names[*index].value;
    return true;
}

} // namespace engine
