#pragma once
// CurveProgression: baseValue + curve(level / maxLevel) * maxPrice, for prices shaped by hand. The
// curve maps 0..1 (the share of the levels reached) to a share of maxPrice.

#include "Corvel/Utilities/Progressions/SimpleProgression.h"
#include "engine/assets/Curve.h"

namespace game
{

class CurveProgression : public SimpleProgression
{
public:
    static constexpr const char* TypeName = "CurveProgression";

    float Evaluate(int termIndex) const override;
    // Always "curve": there is no single step to show.
    std::string ProgressString() const override;

    // Authored. maxLevel must be at least 1 (it divides the level).
    int maxLevel = 1;
    float maxPrice = 0.0f;
    engine::Curve curve;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
