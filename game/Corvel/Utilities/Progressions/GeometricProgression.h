#pragma once
// GeometricProgression: baseValue * ratio^level, the power taken in single precision. Prices grow
// by the same percentage every level.

#include "Corvel/Utilities/Progressions/SimpleProgression.h"

namespace game
{

class GeometricProgression : public SimpleProgression
{
public:
    static constexpr const char* TypeName = "GeometricProgression";

    float Evaluate(int termIndex) const override;
    // The growth per level in percent with up to two decimals: a ratio of 1.15 shows as "15%".
    std::string ProgressString() const override;

    float Ratio() const { return ratio; }

    // Authored.
    float ratio = 1.0f;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
