#pragma once
// Curve: an authored curve mapping a time to a value through keys with tangents (cubic Hermite
// between keys, flat outside the first and last key). Difficulty over a level and curve-based price
// progressions use it.
//
// JSON form: a list of keys, each {"time": t, "value": v} with optional "inTangent"/"outTangent"
// (slopes; when both are absent the key takes the slope of the straight line to its neighbours).

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AssetReader;

struct CurveKey
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve
{
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> curveKeys) : keys(std::move(curveKeys)) {}
    // A straight line from (0, start) to (1, end).
    static Curve Linear(float start, float end);
    static Curve Constant(float value);

    // 0 for an empty curve.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

    // Reads the curve under `field`; logs (naming the asset and field) and keeps `out` on bad data.
    static bool Read(const AssetReader& reader, std::string_view field, Curve& out, bool required = true);

private:
    std::vector<CurveKey> keys;
};

} // namespace engine
