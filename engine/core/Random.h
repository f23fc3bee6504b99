#pragma once
// Random: our own seedable generator and mapping functions, so that the same seed gives the same
// numbers on every compiler and standard library (levels and battles depend on it).
//
// Semantics the game relies on:
// - Range(float a, float b): uniform in [a, b], both ends included.
// - Range(int a, int b): uniform in [a, b), upper end excluded; returns a when b <= a.
// - InsideUnitCircle(): uniform point with length <= 1.
// - PerlinNoise(x, y): smooth 2D noise in [0, 1].
// Never the standard library's distributions, whose output differs between implementations.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

class Random
{
public:
    explicit Random(std::uint32_t seed = 0x5eed1234u) { SetSeed(seed); }

    void SetSeed(std::uint32_t seed);
    std::uint32_t NextUInt();

    // Uniform in [0, 1], both ends included.
    float Value();
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();

    static float PerlinNoise(float x, float y);

    // The two mappings behind Value and Range(float), public so that their ends can be checked
    // without drawing until a 0 or a 1 comes up.
    // A draw to [0, 1]: its top 24 bits over 2^24 - 1, so 0 and 1 are both reachable.
    static float UnitFromBits(std::uint32_t bits);
    // `unit` in [0, 1] to [min, max]: exactly min at 0, exactly max at 1 and never outside the range,
    // which the plain `min + (max - min) * unit` does not promise in float arithmetic.
    static float FromUnit(float unit, float minInclusive, float maxInclusive);

    // The world's shared stream (what unseeded game code draws from).
    static Random& Shared();

private:
    std::uint32_t state[4] = {};
};

} // namespace engine
