/*
 * Turns a location's record into scenery colours and decoration choices, falling back to built-in
 * defaults wherever the record is silent or wrong. ForTile cuts a location out of a tile path and
 * hands it to ForLocation, which asks the asset loader for the record. Read overwrites the
 * defaults field by field through the colour parsers, and Validate checks the decoration names and
 * count that Read stored.
 */
#include "Scripts/Game/Visuals/LocationVisualSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

namespace game
{

namespace
{

bool ParseHex(const std::string& text, engine::Color& out)
{
    if (text.size() != 7 || text[0] != '#')
    {
        return false;
    }
    // Every digit is checked first because strtol would also accept a sign or leading spaces and
    // stop quietly at a bad character. The cast keeps negative char values out of isxdigit, where
    // they are undefined.
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
    }
    // Two digits per channel, red highest: "#4a4d52" gives 74, 77 and 82, or about 0.29, 0.30 and
    // 0.32. The values are only divided by 255, with no gamma conversion, and alpha is 1.
    const long value = std::strtol(text.c_str() + 1, nullptr, 16);
    out = {static_cast<float>((value >> 16) & 0xff) / 255.0f,
           static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f, 1.0f};
    return true;
}

bool ParseArray(const engine::AssetReader& value, engine::Color& out)
{
    if (value.Kind() != engine::AssetKind::Array || value.Size() < 3 || value.Size() > 4)
    {
        return false;
    }
    // Alpha stays 1 when only three channels are given.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.Size(); ++i)
    {
        const engine::AssetReader item = value.Item(i);
        if (item.Kind() != engine::AssetKind::Number)
        {
            return false;
        }
        const float channel = item.AsFloat();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(channel >= 0.0f && channel <= 1.0f))
        {
            return false;
        }
        channels[i] = channel;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseColor(const engine::AssetReader& value, engine::Color& out)
{
    // Anything that is not text goes to ParseArray, which turns down every kind but an array.
    return value.Kind() == engine::AssetKind::Text ? ParseHex(value.AsText(), out) : ParseArray(value, out);
}

} // namespace

// False means `out` was left untouched, whether the field is absent or malformed; only the
// malformed case is reported.
bool LocationVisualSettings::ReadColor(const engine::AssetReader& reader, std::string_view field,
                                       engine::Color& out)
{
    if (!reader.Has(field))
    {
        return false;
    }
    engine::Color parsed;
    if (!ParseColor(*reader.Field(field), parsed))
    {
        reader.Error(field,
                     "is not a colour ([r, g, b] with channels in 0..1, or \"#rrggbb\"); kept the default");
        return false;
    }
    out = parsed;
    return true;
}

void LocationVisualSettings::Read(engine::AssetReader& reader)
{
    // A colour member can be set from a record only if it is listed here. The results of ReadColor
    // are ignored below, since a failed read leaves the default standing.
    const std::pair<const char*, engine::Color*> colors[] = {
        {"road", &road},
        {"marking", &marking},
        {"kerb", &kerb},
        {"kerbStripe", &kerbStripe},
        {"verge", &verge},
        {"vergeDark", &vergeDark},
        {"foliage", &foliage},
        {"foliageDark", &foliageDark},
        {"trunk", &trunk},
        {"wood", &wood},
        {"metal", &metal},
        {"concrete", &concrete},
        {"barrier", &barrier},
        {"barrierStripe", &barrierStripe},
        {"sandbag", &sandbag},
        {"crate", &crate},
        {"barrel", &barrel},
        {"barrelBand", &barrelBand},
        {"light", &light},
        {"gatePost", &gatePost},
        {"gateBanner", &gateBanner},
        {"gateCheckDark", &gateCheckDark},
        {"gateCheckLight", &gateCheckLight},
    };
    for (const auto& [field, color] : colors)
    {
        ReadColor(reader, field, *color);
    }
    if (const std::optional<engine::AssetReader> cars = reader.Array("carColors", false))
    {
        std::vector<engine::Color> read;
        for (std::size_t i = 0; i < cars->Size(); ++i)
        {
            engine::Color color;
            if (ParseColor(cars->Item(i), color))
            {
                read.push_back(color);
            }
            else
            {
                reader.Error("carColors", "holds an entry that is not a colour; it is left out");
            }
        }
        // The good entries replace the default list as a whole; three entries with one bad leave
        // two colours. An empty or wholly bad list keeps the defaults, so this never empties
        // `carColors`.
        if (!read.empty())
        {
            carColors = std::move(read);
        }
    }
    reader.Read("decorations", decorations, false);
    reader.Read("decorationsPerSide", decorationsPerSide, false);
}

void LocationVisualSettings::Validate(engine::AssetReader& reader)
{
    static constexpr std::string_view Known[] = {
        "Tree",  "Pine",        "Bush",   "Hedge", "Lamp Post", "Traffic Light", "Fence",
        "Bench", "Wrecked Car", "Barrel", "Crate", "Tank Trap", "Building",      "Tyre Stack"};
    // The match is exact, so "tree" is reported. An unknown name is not removed from the list.
    for (const std::string& decoration : decorations)
    {
        if (std::find(std::begin(Known), std::end(Known), decoration) == std::end(Known))
        {
            reader.Error("decorations",
                         "names \"" + decoration + "\", which is not a roadside thing; it shows as a block");
        }
    }
    // Out of range falls back to the default rather than the nearest limit: 20 becomes 5, not 16.
    if (decorationsPerSide < 0 || decorationsPerSide > 16)
    {
        reader.Error("decorationsPerSide", "must be within 0..16; 5 is used");
        decorationsPerSide = 5;
    }
}

const LocationVisualSettings& LocationVisualSettings::ForLocation(std::string_view location)
{
    // Static, so the reference handed out stays valid after the call.
    static const LocationVisualSettings defaults;
    const LocationVisualSettings* loaded =
        engine::Assets::Load<LocationVisualSettings>(std::string(Folder) + "/" + std::string(location));
    return loaded ? *loaded : defaults;
}

const LocationVisualSettings& LocationVisualSettings::ForTile(std::string_view tilePath)
{
    // The folder goes first, since it may hold a space itself, as "Road Tiles" does. With no
    // slash, npos + 1 wraps to 0 and the whole path is kept; with no space, the whole name is the
    // location.
    std::string_view name = tilePath.substr(tilePath.rfind('/') + 1);
    return ForLocation(name.substr(0, name.find(' ')));
}

} // namespace game
