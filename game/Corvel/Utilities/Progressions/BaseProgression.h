#pragma once
// BaseProgression: an authored mapping from a 0-based upgrade level to a number (prices, stat
// values). The file's "type" picks the concrete kind; records load as BaseProgression:
//
//   {"type": "ArithmeticProgression", "baseValue": 100, "difference": 10}
//   {"type": "GeometricProgression", "baseValue": 50, "ratio": 1.15}
//   {"type": "CurveProgression", "baseValue": 0, "maxLevel": 20, "maxPrice": 5000,
//    "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}
//
// Evaluate returns the raw number with no clamping; callers decide how to show or guard it.

#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class BaseProgression : public engine::Asset
{
public:
    // Also the type every concrete progression is registered under.
    static constexpr const char* TypeName = "BaseProgression";

    virtual float Evaluate(int termIndex) const = 0;
    // How the progression grows, for the upgrade screens ("10", "15%").
    virtual std::string ProgressString() const = 0;
};

} // namespace game
