/*
 * Reads a clip from JSON, written either as a bare name or as an object with its own length. A
 * bare name gets its length from the sound library, while an object is taken at its word and no
 * recipe is looked up. `out` is assigned only once the whole value has been accepted.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundRecipe.h"

#include <cmath>

namespace engine
{

bool AudioClip::Read(const AssetReader& reader, std::string_view field, AudioClip& out, bool required)
{
    if (!reader.Has(field))
    {
        if (required)
        {
            reader.Error(field, "is missing; no clip");
        }
        return false;
    }
    const AssetReader value = *reader.Field(field);
    if (value.Kind() == AssetKind::Text)
    {
        std::string name = value.AsText();
        // An empty name is a valid way to write "no clip": it clears `out` and counts as success,
        // unlike a missing field.
        if (name.empty())
        {
            out = AudioClip{};
            return true;
        }
        std::optional<float> length = SoundLibrary::Length(name);
        if (!length)
        {
            // A warning: placeholder names are fine headless; the device reports the clip once more
            // if it is ever played.
            Log::Warning("assets",
                         "\"{}\": field \"{}\" names \"{}\", which has no usable recipe \"{}\"; the clip "
                         "is silent and ends at once",
                         reader.Path(), field, name, SoundRecipe::PathOf(name));
        }
        out = AudioClip{std::move(name), length.value_or(0.0f)};
        return true;
    }
    // The name is required and the length optional. A value that is neither text nor object has no
    // "name" field, so it is refused here as well.
    if (value.KindOf("name") != AssetKind::Text ||
        (value.Has("length") && value.KindOf("length") != AssetKind::Number))
    {
        reader.Error(field,
                     "should be a clip name or {\"name\": text, \"length\": seconds}; clip left as it was");
        return false;
    }
    // Stays 0 when the object gives no length.
    float length = 0.0f;
    value.Read("length", length, false);
    if (!std::isfinite(length) || length < 0.0f)
    {
        reader.Error(field, "has a length that is not a number of seconds >= 0; clip left as it was");
        return false;
    }
    std::string name;
    value.Read("name", name);
    out = AudioClip{std::move(name), length};
    return true;
}

} // namespace engine
