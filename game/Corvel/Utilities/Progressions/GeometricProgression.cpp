/*
 * Term 0 is baseValue itself, since a ratio raised to the power 0 is 1.
 */
#include "Corvel/Utilities/Progressions/GeometricProgression.h"

#include "Corvel/Utilities/NumberFormat.h"

#include <cmath>

namespace game
{

float GeometricProgression::Evaluate(int termIndex) const
{
    return baseValue * std::pow(ratio, static_cast<float>(termIndex));
}

std::string GeometricProgression::ProgressString() const
{
    // A ratio of 0.9 gives about -10, so a shrinking progression shows a negative percentage.
    return NumberFormat::Fixed((ratio - 1.0f) * 100.0f, 0, 2).text + "%";
}

void GeometricProgression::Read(engine::AssetReader& reader)
{
    ReadBaseValue(reader);
    reader.Read("ratio", ratio, RatioRange);
}

} // namespace game
