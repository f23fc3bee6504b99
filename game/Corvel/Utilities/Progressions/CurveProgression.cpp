#include "Corvel/Utilities/Progressions/CurveProgression.h"

namespace game
{

float CurveProgression::Evaluate(int termIndex) const
{
    return baseValue +
           curve.Evaluate(static_cast<float>(termIndex) / static_cast<float>(maxLevel)) * maxPrice;
}

std::string CurveProgression::ProgressString() const
{
    return "curve";
}

void CurveProgression::Read(engine::AssetReader& reader)
{
    ReadBaseValue(reader);
    reader.Read("maxLevel", maxLevel);
    reader.Read("maxPrice", maxPrice);
    RequireFinite(reader, "maxPrice", maxPrice, 0.0f);
    engine::Curve::Read(reader, "curve", curve);
}

void CurveProgression::Validate(engine::AssetReader& reader)
{
    if (maxLevel < 1)
    {
        reader.Error("maxLevel", fmt::format("must be at least 1 but is {}; using 1", maxLevel));
        maxLevel = 1;
    }
}

} // namespace game
