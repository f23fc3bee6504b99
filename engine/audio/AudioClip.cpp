#include "engine/audio/AudioClip.h"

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
    const nlohmann::json& value = reader.Json()[std::string(field)];
    if (value.is_string())
    {
        out = AudioClip{value.get<std::string>(), 0.0f};
        return true;
    }
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
        (value.contains("length") && !value["length"].is_number()))
    {
        reader.Error(field,
                     "should be a clip name or {\"name\": text, \"length\": seconds}; clip left as it was");
        return false;
    }
    float length = value.value("length", 0.0f);
    if (!std::isfinite(length) || length < 0.0f)
    {
        reader.Error(field, "has a length that is not a number of seconds >= 0; clip left as it was");
        return false;
    }
    out = AudioClip{value["name"].get<std::string>(), length};
    return true;
}

} // namespace engine
