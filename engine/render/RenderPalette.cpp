/*
 * Fills a palette from an asset record field by field, then repairs values that make no sense
 * together. ReadColor and ReadNonNegative write to their output only once a value has passed, so
 * an omitted or rejected field keeps what the palette already held. Validate relies on Read having
 * run first, because it compares finished fields with one another and puts defaults back where
 * they clash. LoadNamed ties this to the asset store and hands the caller a palette by value.
 */
#include "engine/render/RenderPalette.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

namespace engine
{

namespace
{

// "#rrggbb" → colour; false when it is not exactly that.
bool ParseHexColor(const std::string& text, Color& out)
{
    if (text.size() != 7 || text[0] != '#')
    {
        return false;
    }
    // strtol alone would accept a sign or leading spaces and stop quietly at a bad character, so
    // each digit is checked first. The cast matters because isxdigit is undefined for negative
    // char values.
    for (std::size_t i = 1; i < text.size(); ++i)
    {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
        {
            return false;
        }
    }
    // Six proven hex digits fit in 24 bits, so no overflow check is needed. "#ff8000" becomes
    // 0xff8000: red 255/255 = 1, green 128/255 = about 0.502, blue 0.
    long value = std::strtol(text.c_str() + 1, nullptr, 16);
    out = {static_cast<float>((value >> 16) & 0xff) / 255.0f,
           static_cast<float>((value >> 8) & 0xff) / 255.0f, static_cast<float>(value & 0xff) / 255.0f, 1.0f};
    return true;
}

void ReadColor(AssetReader& reader, std::string_view field, Color& out)
{
    if (!reader.Has(field))
    {
        return; // every colour has a default; an omitted one keeps it
    }
    const AssetReader value = *reader.Field(field);
    if (value.Kind() == AssetKind::Text)
    {
        if (!ParseHexColor(value.AsText(), out))
        {
            reader.Error(field, "is not a colour written as \"#rrggbb\"");
        }
        return;
    }
    // Read into a local, so a triple that is rejected below leaves the old colour in place.
    Vector3 rgb{out.r, out.g, out.b};
    if (!reader.Read(field, rgb, false))
    {
        return;
    }
    if (rgb.x < 0.0f || rgb.y < 0.0f || rgb.z < 0.0f || rgb.x > 1.0f || rgb.y > 1.0f || rgb.z > 1.0f)
    {
        reader.Error(field, "has a channel outside 0..1");
        return;
    }
    out = {rgb.x, rgb.y, rgb.z, 1.0f};
}

void ReadNonNegative(AssetReader& reader, std::string_view field, float& out)
{
    float value = out;
    if (reader.Read(field, value, false))
    {
        // NaN fails the comparison and infinity fails isfinite, so both are reported just like a
        // negative number.
        if (value >= 0.0f && std::isfinite(value))
        {
            out = value;
        }
        else
        {
            reader.Error(field, "must be 0 or more");
        }
    }
}

} // namespace

void RenderPalette::Read(AssetReader& reader)
{
    ReadColor(reader, "skyTop", palette.skyTop);
    ReadColor(reader, "skyHorizon", palette.skyHorizon);
    ReadColor(reader, "fogColor", palette.fogColor);
    ReadNonNegative(reader, "fogStart", palette.fogStart);
    ReadNonNegative(reader, "fogEnd", palette.fogEnd);
    ReadColor(reader, "groundColor", palette.groundColor);
    ReadNonNegative(reader, "groundVariation", palette.groundVariation);
    ReadNonNegative(reader, "groundTileSize", palette.groundTileSize);
    reader.Read("groundHeight", palette.groundHeight, false);
    reader.Read("lightDirection", palette.lightDirection, false);
    ReadColor(reader, "lightColor", palette.lightColor);
    ReadNonNegative(reader, "lightIntensity", palette.lightIntensity);
    ReadColor(reader, "ambientSky", palette.ambientSky);
    ReadColor(reader, "ambientGround", palette.ambientGround);
    ReadNonNegative(reader, "rimLight", palette.rimLight);
    ReadColor(reader, "shadowColor", palette.shadowColor);
    ReadNonNegative(reader, "shadowOpacity", palette.shadowOpacity);
}

void RenderPalette::Validate(AssetReader& reader)
{
    const Palette defaults;
    // Both ends are reset together, since either may be the wrong one. A record giving only
    // fogStart 120 meets the default end of 110 and goes back to 30 and 110.
    if (palette.fogEnd <= palette.fogStart)
    {
        reader.Error("fogEnd", "must lie beyond fogStart");
        palette.fogStart = defaults.fogStart;
        palette.fogEnd = defaults.fogEnd;
    }
    // ReadNonNegative lets 0 through, which is no usable tile size.
    if (palette.groundTileSize <= 0.0f)
    {
        reader.Error("groundTileSize", "must be above 0");
        palette.groundTileSize = defaults.groundTileSize;
    }
    // SetLighting normalizes this vector, and one of nearly no length has no direction to keep.
    if (palette.lightDirection.Magnitude() < 1e-4f)
    {
        reader.Error("lightDirection", "must not be zero");
        palette.lightDirection = defaults.lightDirection;
    }
    if (palette.shadowOpacity > 1.0f)
    {
        reader.Error("shadowOpacity", "must be at most 1");
        palette.shadowOpacity = 1.0f;
    }
}

Palette RenderPalette::LoadNamed(std::string_view name)
{
    static std::once_flag registered;
    // The type is registered before the first load, and concurrent first callers wait until that
    // is done.
    std::call_once(registered, [] { Assets::RegisterType<RenderPalette>(); });
    std::string path = std::string(Folder) + "/" + std::string(name);
    if (const RenderPalette* record = Assets::Load<RenderPalette>(path))
    {
        return record->palette;
    }
    Log::Warning("render", "no palette \"{}\"; drawing with the default colours", path);
    return {};
}

} // namespace engine
