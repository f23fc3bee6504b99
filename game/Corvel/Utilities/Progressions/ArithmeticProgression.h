#pragma once
// ArithmeticProgression: baseValue + difference * level. Stat values grow (or, with a negative
// difference, shrink) by the same step every level.

#include "Corvel/Utilities/Progressions/SimpleProgression.h"

namespace game
{

class ArithmeticProgression : public SimpleProgression
{
public:
    static constexpr const char* TypeName = "ArithmeticProgression";

    float Evaluate(int termIndex) const override;
    // The difference in the general number format ("2", "-0.25").
    std::string ProgressString() const override;

    float Difference() const { return difference; }
    void SetDifference(float value) { difference = value; }

    // Authored.
    float difference = 0.0f;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
