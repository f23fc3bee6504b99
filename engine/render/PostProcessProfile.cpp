/*
 * Fills a post-processing look from an asset record and hands out looks by name. LoadNamed loads
 * the record and copies its look out; Read checks the values against their ranges, reporting a bad
 * one and keeping what was there.
 */
#include "engine/render/PostProcessVolume.h"

#include <cmath>
#include <mutex>
#include <string>

namespace engine
{

namespace
{
// Reads a value that must lie in [low, high]; outside it the field is named and the value kept.
void ReadBounded(AssetReader& reader, std::string_view field, float& out, float low, float high)
{
    // `out` is written only after the check: an exposure of 9 is reported against 0..8 and stays
    // at 1.
    float value = out;
    if (!reader.Read(field, value, false))
    {
        return;
    }
    if (std::isfinite(value) && value >= low && value <= high)
    {
        out = value;
    }
    else
    {
        reader.Error(field, fmt::format("must lie between {} and {}", low, high));
    }
}
} // namespace

void PostProcessProfile::Read(AssetReader& reader)
{
    ReadBounded(reader, "exposure", look.exposure, 0.0f, 8.0f);
    ReadBounded(reader, "contrast", look.contrast, 0.0f, 4.0f);
    ReadBounded(reader, "saturation", look.saturation, 0.0f, 4.0f);
    ReadBounded(reader, "vignette", look.vignette, 0.0f, 1.0f);
    ReadBounded(reader, "bloom", look.bloom, 0.0f, 4.0f);
    Vector3 tint{look.tint.r, look.tint.g, look.tint.b};
    if (reader.Read("tint", tint, false))
    {
        // One bad channel rejects the whole tint, so [1, 3, 1] changes nothing. Alpha is not read
        // and becomes 1.
        if (tint.x >= 0.0f && tint.y >= 0.0f && tint.z >= 0.0f && tint.x <= 2.0f && tint.y <= 2.0f &&
            tint.z <= 2.0f)
        {
            look.tint = {tint.x, tint.y, tint.z, 1.0f};
        }
        else
        {
            reader.Error("tint", "has a channel outside 0..2");
        }
    }
}

PostProcessLook PostProcessProfile::LoadNamed(std::string_view name)
{
    static std::once_flag registered;
    // The type is registered before its first load; call_once makes concurrent callers wait for
    // that.
    std::call_once(registered, [] { Assets::RegisterType<PostProcessProfile>(); });
    std::string path = "Render/" + std::string(name);
    if (const PostProcessProfile* profile = Assets::Load<PostProcessProfile>(path))
    {
        return profile->look;
    }
    Log::Warning("render", "no post-processing look \"{}\"; the neutral look stands in", path);
    return {};
}

} // namespace engine
