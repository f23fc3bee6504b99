/*
 * Draws repeatable pseudo-random numbers from a four-word state, and computes gradient noise from
 * a fixed table. SetSeed spreads one 32-bit seed over the state, and the float, integer, circle
 * and sphere draws all advance it through NextUInt. Equal seeds followed by the same calls
 * therefore give the same results, while an added or removed draw shifts those after it. Some
 * draws reject and repeat, so one call can use several steps. The noise neither reads nor changes
 * the state.
 */
#include "engine/core/Random.h"

#include "engine/core/WorldData.h"

#include <cmath>

namespace engine
{

namespace
{

// k must be 1 to 31; at 0 the right shift would be by 32, which is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Ken Perlin's reference permutation, repeated to avoid wrapping indices.
constexpr unsigned char Permutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index into the table, since the sums passed in reach 255 + 255 + 1 = 511. The
// noise therefore repeats every 256 units on each axis.
int Perm(int i)
{
    return Permutation[i & 255];
}

// 6t^5 - 15t^4 + 10t^3 has zero slope and curvature at 0 and 1, so neighbouring noise cells join
// without visible creases.
float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The dot product of the offset (x, y) with one of eight directions, chosen by the low three bits
// of the hash.
float Gradient(int hash, float x, float y)
{
    switch (hash & 7)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

} // namespace

void Random::SetSeed(std::uint32_t seed)
{
    std::uint64_t s = seed;
    for (int i = 0; i < 4; i += 2)
    {
        std::uint64_t v = SplitMix64(s);
        state[i] = static_cast<std::uint32_t>(v);
        state[i + 1] = static_cast<std::uint32_t>(v >> 32);
    }
    // An all-zero state would stay zero under the xors, shifts and rotation of NextUInt and return
    // 0 for good.
    if ((state[0] | state[1] | state[2] | state[3]) == 0)
    {
        state[0] = 1;
    }
}

// xoshiro128**: small, fast and fully specified, so every build draws the same numbers.
std::uint32_t Random::NextUInt()
{
    std::uint32_t result = RotateLeft(state[1] * 5u, 7) * 9u;
    // Saved before state[1] changes. The xors below use words already updated above them, so
    // reordering them changes the sequence.
    std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

float Random::UnitFromBits(std::uint32_t bits)
{
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float Random::FromUnit(float unit, float minInclusive, float maxInclusive)
{
    if (unit >= 1.0f)
    {
        return maxInclusive;
    }
    // min + (max - min) * unit rounds twice: the difference can round up, so the sum may pass max
    // (Range(-138.456467f, -0.00176709704f) at 1 gave -0.00177). Clamping keeps it monotonic and inside.
    float value = minInclusive + (maxInclusive - minInclusive) * unit;
    // Sorting the bounds lets callers pass them in either order.
    float low = std::fmin(minInclusive, maxInclusive);
    float high = std::fmax(minInclusive, maxInclusive);
    return Mathf::Clamp(value, low, high);
}

float Random::Value()
{
    return UnitFromBits(NextUInt());
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return FromUnit(Value(), minInclusive, maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty or reversed range returns the minimum without drawing, so the state does not
    // advance.
    if (maxExclusive <= minInclusive)
    {
        return minInclusive;
    }
    // Subtracts in 64 bits because a span such as INT_MIN to INT_MAX overflows int.
    auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-and-reject: unbiased and the same on every platform.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * range;
    auto low = static_cast<std::uint32_t>(product);
    // The high word of the product is the result, and the low word shows whether the draw is
    // surplus. For Range(1, 7) the range is 6 and the threshold is 2^32 mod 6 = 4, so low words 0
    // to 3 are redrawn. A draw of 0x80000001 gives high word 3 and low word 6, and returns 4. The
    // threshold is below range, so its costly modulo is skipped when low is not.
    if (low < range)
    {
        std::uint32_t threshold = (0u - range) % range;
        while (low < threshold)
        {
            product = static_cast<std::uint64_t>(NextUInt()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

Vector2 Random::InsideUnitCircle()
{
    // Redrawing points that miss the circle keeps the rest evenly spread; about 79% of tries
    // succeed.
    while (true)
    {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f)
        {
            return {x, y};
        }
    }
}

Vector3 Random::InsideUnitSphere()
{
    // Only about 52% of tries land inside the sphere, so a call takes about two rounds, or six
    // draws, on average.
    while (true)
    {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f)
        {
            return {x, y, z};
        }
    }
}

float Random::PerlinNoise(float x, float y)
{
    // Floor, not truncation, keeps the offsets in 0 to 1 for negative input: x = -0.25 gives cell
    // -1, masked to 255, and dx = 0.75.
    float fx = std::floor(x);
    float fy = std::floor(y);
    int xi = static_cast<int>(fx) & 255;
    int yi = static_cast<int>(fy) & 255;
    float dx = x - fx;
    float dy = y - fy;
    float u = Fade(dx);
    float v = Fade(dy);
    // Hashes the four cell corners; the first letter stands for the x side, the second for the y
    // side. Neighbouring cells get the same hash for a shared corner, which keeps the noise
    // continuous.
    int aa = Perm(Perm(xi) + yi);
    int ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi);
    int bb = Perm(Perm(xi + 1) + yi + 1);
    float x1 = Mathf::LerpUnclamped(Gradient(aa, dx, dy), Gradient(ba, dx - 1.0f, dy), u);
    float x2 = Mathf::LerpUnclamped(Gradient(ab, dx, dy - 1.0f), Gradient(bb, dx - 1.0f, dy - 1.0f), u);
    float n = Mathf::LerpUnclamped(x1, x2, v); // within [-2, 2] for these gradients, mostly near 0
    // Moves the noise to be centred on 0.5. At whole-number coordinates both offsets are 0, so n
    // is 0 and the result is exactly 0.5.
    return Mathf::Clamp01(0.5f + n * 0.5f);
}

// Returns a reference, not a copy, so a draw through it moves the sequence on for later users of
// the same generator.
Random& Random::Shared()
{
    return detail::Data().shared;
}

} // namespace engine
