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

namespace
{
// The curve is sampled at level / maxLevel, so 0 would divide by nothing.
constexpr engine::IntRange MaxLevelRange{1, 10000};
} // namespace

void CurveProgression::Read(engine::AssetReader& reader)
{
    ReadBaseValue(reader);
    reader.Read("maxLevel", maxLevel, MaxLevelRange);
    reader.Read("maxPrice", maxPrice, BaseValueRange);
    engine::Curve::Read(reader, "curve", curve);
}

} // namespace game
