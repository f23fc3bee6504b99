/*
 * Builds curves from JSON keys and evaluates them. Reading takes two passes: the first checks and
 * collects the keys one at a time, the second works out slopes for keys without tangents, which
 * needs both neighbours. The caller's curve is replaced only at the end, so a failure on the way
 * leaves it untouched. Evaluation relies on keys in rising time order, which Read enforces and the
 * constructor does not check.
 */
#include "engine/assets/Curve.h"

#include "engine/assets/Assets.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Curve Curve::Linear(float start, float end)
{
    // The keys lie 1 apart in time, so the difference of the values is already the slope. From 2
    // to 6 it is 4, and Evaluate(0.5) gives 1 + 0.5 + 3 - 0.5 = 4.
    float slope = end - start;
    return Curve({CurveKey{0.0f, start, slope, slope}, CurveKey{1.0f, end, slope, slope}});
}

Curve Curve::Constant(float value)
{
    return Curve({CurveKey{0.0f, value, 0.0f, 0.0f}});
}

float Curve::Evaluate(float time) const
{
    if (keys.empty())
    {
        return 0.0f;
    }
    if (keys.size() == 1 || time <= keys.front().time)
    {
        return keys.front().value;
    }
    if (time >= keys.back().time)
    {
        return keys.back().value;
    }
    // For a time strictly between the outer keys this finds the first key later than it, so there
    // is a key on either side. A time equal to an inner key makes that key `a`, with t = 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.0f)
    {
        return b.value;
    }
    float t = (time - a.time) / span;
    float t2 = t * t;
    float t3 = t2 * t;
    // The Hermite weights. Tangents are slopes per unit of time while t runs from 0 to 1 over the
    // segment, so both tangent terms are scaled by span.
    float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    float h10 = t3 - 2.0f * t2 + t;
    float h01 = -2.0f * t3 + 3.0f * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool Curve::Read(const AssetReader& reader, std::string_view field, Curve& out, bool required)
{
    const std::optional<AssetReader> array = reader.Array(field, required);
    if (!array)
    {
        return false;
    }
    std::vector<CurveKey> keys;
    std::vector<bool> hasTangents;
    for (std::size_t i = 0; i < array->Size(); ++i)
    {
        const AssetReader item = array->Item(i);
        auto numberOrMissing = [&](const char* name)
        {
            AssetKind kind = item.KindOf(name);
            return kind == AssetKind::Number || kind == AssetKind::Missing;
        };
        if (item.KindOf("time") != AssetKind::Number || item.KindOf("value") != AssetKind::Number ||
            !numberOrMissing("inTangent") || !numberOrMissing("outTangent"))
        {
            reader.Error(std::string(field) + "[" + std::to_string(i) + "]",
                         "should be a key with a numeric \"time\" and \"value\" (and numeric tangents)");
            return false;
        }
        CurveKey key;
        item.Read("time", key.time);
        item.Read("value", key.value);
        bool tangents = item.Has("inTangent") || item.Has("outTangent");
        // A lone inTangent serves both sides; a lone outTangent leaves the incoming slope at 0.
        if (tangents)
        {
            item.Read("inTangent", key.inTangent, false);
            key.outTangent = key.inTangent;
            item.Read("outTangent", key.outTangent, false);
        }
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
            !std::isfinite(key.outTangent))
        {
            reader.Error(std::string(field) + "[" + std::to_string(i) + "]",
                         "holds a number that is not finite");
            return false;
        }
        // Equal times are refused too, so every segment has a length above 0.
        if (!keys.empty() && key.time <= keys.back().time)
        {
            reader.Error(std::string(field) + "[" + std::to_string(i) + "]",
                         "must come after the key before it");
            return false;
        }
        keys.push_back(key);
        hasTangents.push_back(tangents);
    }
    // Keys without tangents follow the straight lines to their neighbours.
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        if (hasTangents[i])
        {
            continue;
        }
        float slope = 0.0f;
        if (keys.size() > 1)
        {
            // An end key stands in for its own missing neighbour. Keys (0, 0), (1, 2), (3, 3) get
            // the slopes 2, (3 - 0) / 3 = 1 and 0.5.
            const CurveKey& previous = keys[i > 0 ? i - 1 : i];
            const CurveKey& following = keys[i + 1 < keys.size() ? i + 1 : i];
            float span = following.time - previous.time;
            slope = span > 0.0f ? (following.value - previous.value) / span : 0.0f;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
    out = Curve(std::move(keys));
    return true;
}

} // namespace engine
