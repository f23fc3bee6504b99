#include "Corvel/Utilities/Progressions/SimpleProgression.h"

#include <cmath>

namespace game
{

void SimpleProgression::ReadBaseValue(engine::AssetReader& reader)
{
    reader.Read("baseValue", baseValue);
    RequireFinite(reader, "baseValue", baseValue, 0.0f);
}

void SimpleProgression::RequireFinite(engine::AssetReader& reader, const char* field, float& value,
                                      float fallback)
{
    if (!std::isfinite(value))
    {
        reader.Error(field, fmt::format("is too large for a float; using {}", fallback));
        value = fallback;
    }
}

} // namespace game
