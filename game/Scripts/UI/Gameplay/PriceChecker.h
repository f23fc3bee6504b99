#pragma once
// PriceChecker: a tuning aid, not part of play. Every frame it writes the display text of its price
// curve at levels 0 to 29 into `prices`, so a designer can read a curve's first prices while the game
// runs.

#include "Corvel/Utilities/Progressions/BaseProgression.h"
#include "engine/core/Component.h"

#include <array>
#include <string>

namespace game
{

class PriceChecker : public engine::Behaviour
{
public:
    static constexpr int PriceCount = 30;

    // Authored: the curve to read; none writes nothing.
    const BaseProgression* progression = nullptr;
    std::array<std::string, PriceCount> prices;

    // What Update does, callable without a frame.
    void CheckPrices();

protected:
    void Update() override { CheckPrices(); }
};

} // namespace game
