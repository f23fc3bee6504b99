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
    void ReadBaseValue(engine::AssetReader& reader);
    // An authored number that is not finite is reported and replaced by `fallback`.
    static void RequireFinite(engine::AssetReader& reader, const char* field, float& value, float fallback);
};

} // namespace game
