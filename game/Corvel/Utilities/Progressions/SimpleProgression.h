#pragma once
// SimpleProgression: a progression that starts from a base value. Loading as SimpleProgression
// goes through BaseProgression's type name and keeps only records of this branch.

#include "Corvel/Utilities/Progressions/BaseProgression.h"

namespace game
{

class SimpleProgression : public BaseProgression
{
public:
    float BaseValue() const { return baseValue; }

    // Authored.
    float baseValue = 0.0f;

protected:
    // Prices run up to 1e7 and values (health, damage) far below; a term past these ranges at level
    // 0 or as a step is a damaged file. Shared by the kinds of progression.
    static constexpr engine::FloatRange BaseValueRange{-1e7f, 1e7f};
    static constexpr engine::FloatRange DifferenceRange{-1e6f, 1e6f};
    static constexpr engine::FloatRange RatioRange = engine::FloatRange::Above(0.0f, 10.0f);

    void ReadBaseValue(engine::AssetReader& reader);
};

} // namespace game
