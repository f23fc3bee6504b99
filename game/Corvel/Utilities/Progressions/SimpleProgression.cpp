/*
 * Lets derived progressions load the shared base value, passing BaseValueRange as its limits.
 */
#include "Corvel/Utilities/Progressions/SimpleProgression.h"

#include <cmath>

namespace game
{

void SimpleProgression::ReadBaseValue(engine::AssetReader& reader)
{
    reader.Read("baseValue", baseValue, BaseValueRange);
}

} // namespace game
