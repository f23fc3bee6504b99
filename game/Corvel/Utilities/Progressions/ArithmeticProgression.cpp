/*
 * Computes a linear progression straight from the level, without stepping through earlier ones:
 * base 100 and difference 10 give 130 at level 3.
 */
#include "Corvel/Utilities/Progressions/ArithmeticProgression.h"

#include "Corvel/Utilities/NumberFormat.h"

namespace game
{

float ArithmeticProgression::Evaluate(int termIndex) const
{
    return baseValue + difference * static_cast<float>(termIndex);
}

std::string ArithmeticProgression::ProgressString() const
{
    return NumberFormat::General(difference);
}

void ArithmeticProgression::Read(engine::AssetReader& reader)
{
    ReadBaseValue(reader);
    reader.Read("difference", difference, DifferenceRange);
}

} // namespace game
