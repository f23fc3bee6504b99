// Random: the numbers a seed gives are pinned (levels and battles depend on them), and every mapping
// keeps to its range, both ends included or the upper end excluded as documented.

#include "engine/core/Random.h"

#include "engine/core/World.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace
{

using engine::Random;
using testing::ElementsAre;

// The comparison is exact on purpose. Any change to the seeding or to the generator step shows up
// here, before it changes content that is built from stored seeds.
TEST(RandomSequence, SeedTwelveThousandThreeHundredFortyFiveGivesThePinnedNumbers)
{
    Random random(12345);
    std::uint32_t draws[8];
    for (std::uint32_t& draw : draws)
    {
        draw = random.NextUInt();
    }

    EXPECT_THAT(draws, ElementsAre(0x89F4BEFDu, 0x94E95A78u, 0x7A8293BCu, 0xF0F3CCF8u, 0x4B9122D4u,
                                   0x1E0A0912u, 0x56075C69u, 0xCD7786E3u));
}

TEST(RandomSequence, MappedDrawsOfAFixedSeedArePinned)
{
    // The three generators share the seed of the test above, so their results can be traced to its
    // draws. The first draw, 0x89F4BEFD, lies about 0.5389 of the way through the 32-bit range:
    // Value gives 0.5389, and Range(-5, 5) gives -5 + 10 * 0.5389, about 0.389.
    Random values(12345);
    EXPECT_EQ(values.Value(), 0.538890779f);
    EXPECT_EQ(values.Value(), 0.581685722f);

    Random floats(12345);
    EXPECT_EQ(floats.Range(-5.0f, 5.0f), 0.388907909f);
    EXPECT_EQ(floats.Range(10.0f, 20.0f), 15.8168573f);

    // The integers follow the size of the draw, not its remainder. 0x89F4BEFD is 2314518269, which
    // ends in 9, yet the pinned result is 5, from 0.5389 * 10 rounded down.
    Random ints(12345);
    int draws[6];
    for (int& draw : draws)
    {
        draw = ints.Range(0, 10);
    }
    EXPECT_THAT(draws, ElementsAre(5, 5, 4, 9, 2, 1));
}

TEST(RandomSequence, ReseedingRestartsTheSequence)
{
    Random random(777);
    std::uint32_t first = random.NextUInt();
    // The extra draw moves the generator further on, so only a real restart can bring the first
    // number back.
    random.NextUInt();

    random.SetSeed(777);

    EXPECT_EQ(random.NextUInt(), first);
    EXPECT_NE(Random(778).NextUInt(), first);
}

TEST(RandomSequence, TheSharedStreamRestartsWithEachWorld)
{
    // Resetting first puts the shared stream at its starting point, whatever ran before. The reset
    // at the end does the same for later tests, since this test has no fixture to clean up after
    // it.
    engine::World::Reset();
    std::uint32_t first = Random::Shared().NextUInt();
    Random::Shared().NextUInt();

    engine::World::Reset();

    EXPECT_EQ(Random::Shared().NextUInt(), first);
    engine::World::Reset();
}

// --- Mapping to [0, 1] and to a float range ------------------------------------------------------

TEST(RandomUnit, TheTop24BitsMapOntoZeroToOneWithBothEndsReached)
{
    // The lowest 8 bits do not count: 0x000000FF still gives 0, and 0xFFFFFF00 already gives 1.
    // One step in the top 24 bits, 0x00000100 or 0xFFFFFEFF, must move the result off the end.
    EXPECT_EQ(Random::UnitFromBits(0x00000000u), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0x000000FFu), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFF00u), 1.0f);
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(Random::UnitFromBits(0x00000100u), 0.0f);
}

TEST(RandomUnit, ValueAndRangeUseTheseMappings)
{
    // Both generators start from the same seed and must stay in step. That holds only while Value
    // and Range take exactly one draw each; a second draw in either would make all later
    // comparisons fail.
    Random drawn(99);
    Random raw(99);
    for (int i = 0; i < 100; ++i)
    {
        float unit = Random::UnitFromBits(raw.NextUInt());
        ASSERT_EQ(drawn.Value(), unit);
        float expected = Random::FromUnit(Random::UnitFromBits(raw.NextUInt()), -3.0f, 8.0f);
        ASSERT_EQ(drawn.Range(-3.0f, 8.0f), expected);
    }
}

struct FloatRange
{
    float min;
    float max;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter as a range when a case fails.
void PrintTo(const FloatRange& range, std::ostream* out)
{
    *out << "[" << range.min << ", " << range.max << "]";
}

class RandomFloatRange : public testing::TestWithParam<FloatRange>
{
};

TEST_P(RandomFloatRange, BothEndsAreReachedExactlyAndNothingFallsOutside)
{
    const auto [min, max] = GetParam();
    // A range may be given the wrong way round, as in {10, -10}, so the bounds are sorted before
    // checking. FromUnit must still give min at 0 and max at 1 in the order passed.
    const float low = std::fmin(min, max);
    const float high = std::fmax(min, max);

    EXPECT_EQ(Random::FromUnit(0.0f, min, max), min);
    // The upper end has to be exact, which plain float arithmetic does not ensure. For -138.456467
    // to -0.00176709704, min + (max - min) in float lands on a multiple of 1/65536, and max is
    // about 115.8 of those, so the sum misses it.
    EXPECT_EQ(Random::FromUnit(1.0f, min, max), max);
    // The largest float below 1 is where rounding is most likely to push a result past the end of
    // the range.
    const float justBelowOne = std::nextafter(1.0f, 0.0f);
    EXPECT_GE(Random::FromUnit(justBelowOne, min, max), low);
    EXPECT_LE(Random::FromUnit(justBelowOne, min, max), high);

    Random random(4242);
    for (int i = 0; i < 2000; ++i)
    {
        float value = random.Range(min, max);
        ASSERT_GE(value, low);
        ASSERT_LE(value, high);
    }
}

// Besides ordinary ranges, the list holds negative ranges whose ends differ greatly in size, one
// of zero width and one that is reversed.
INSTANTIATE_TEST_SUITE_P(Random, RandomFloatRange,
                         testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{-5.0f, 5.0f},
                                         FloatRange{-138.456467f, -0.00176709704f},
                                         FloatRange{-0.00412360951f, -0.000403981539f},
                                         FloatRange{-180.658447f, -1.20979643f}, FloatRange{2.5f, 2.5f},
                                         FloatRange{10.0f, -10.0f}));

// --- Integer ranges ------------------------------------------------------------------------------

struct IntRange
{
    int min;
    // This may be equal to min or below it. The rows {7, 7, 7, 7} and {9, 2, 9, 9} expect min
    // itself for each draw in that case.
    int maxExclusive;
    // What comes out: [lowest, highest], every value in it when it is small.
    int lowest;
    int highest;
};

void PrintTo(const IntRange& range, std::ostream* out)
{
    *out << "[" << range.min << ", " << range.maxExclusive << ")";
}

class RandomIntRange : public testing::TestWithParam<IntRange>
{
};

TEST_P(RandomIntRange, ReturnsOnlyValuesFromMinUpToButNotIncludingMax)
{
    const IntRange range = GetParam();
    Random random(31337);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
    {
        int value = random.Range(range.min, range.maxExclusive);
        ASSERT_GE(value, range.lowest);
        ASSERT_LE(value, range.highest);
        seen.insert(value);
    }
    // The subtraction is done in long long because the widest row, INT_MIN to INT_MAX - 1, would
    // overflow an int. For a small range each value must have turned up: -3 to 2 needs 2 - (-3) +
    // 1 = 6 different values.
    if (static_cast<long long>(range.highest) - range.lowest < 16)
    {
        EXPECT_EQ(static_cast<long long>(seen.size()),
                  static_cast<long long>(range.highest) - range.lowest + 1);
    }
}

// The INT_MIN and INT_MAX rows catch overflow in the width or in the offset added to min. The last
// row has a width of 2^32 - 1, which does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange,
                         testing::Values(IntRange{0, 1, 0, 0}, IntRange{-3, 3, -3, 2}, IntRange{0, 10, 0, 9},
                                         IntRange{7, 7, 7, 7}, IntRange{9, 2, 9, 9},
                                         IntRange{INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
                                         IntRange{INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
                                         IntRange{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1}));

// --- Points and noise ----------------------------------------------------------------------------

TEST(RandomPoints, InsideUnitCircleAndSphereStayWithinLengthOneAndFillEveryQuadrant)
{
    Random random(5);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i)
    {
        engine::Vector2 point = random.InsideUnitCircle();
        ASSERT_LE(point.Magnitude(), 1.0f);
        // A negative x adds 1 and a negative y adds 2, so the index runs from 0 to 3; the point
        // (-0.2, 0.5) counts in quadrant 1.
        ++quadrants[(point.x < 0.0f ? 1 : 0) + (point.y < 0.0f ? 2 : 0)];
        ASSERT_LE(random.InsideUnitSphere().Magnitude(), 1.0f);
    }
    for (int count : quadrants)
    {
        // An even spread puts about 1000 of the 4000 points in each quadrant. 800 leaves room for
        // chance, and the fixed seed makes the outcome the same on each run.
        EXPECT_GT(count, 800);
    }
}

TEST(PerlinNoise, GivesThePinnedValuesAndTheSameValueForTheSamePoint)
{
    EXPECT_EQ(Random::PerlinNoise(0.5f, 0.5f), 0.25f);
    EXPECT_EQ(Random::PerlinNoise(1.25f, 3.75f), 0.550042152f);
    EXPECT_EQ(Random::PerlinNoise(-7.3f, 2.1f), 0.385820031f);
    EXPECT_EQ(Random::PerlinNoise(12.34f, 56.78f), Random::PerlinNoise(12.34f, 56.78f));
}

TEST(PerlinNoise, StaysWithinZeroToOneAndVaries)
{
    // The two start at the opposite ends, so the first sample replaces both, or equals them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (float x = -20.0f; x < 20.0f; x += 0.173f)
    {
        for (float y = -20.0f; y < 20.0f; y += 0.191f)
        {
            float value = Random::PerlinNoise(x, y);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            lowest = std::fmin(lowest, value);
            highest = std::fmax(highest, value);
        }
    }
    // A constant function would pass the bounds checks above; the spread rules that out.
    EXPECT_GT(highest - lowest, 0.5f);
}

TEST(PerlinNoise, IsContinuousAcrossCellBordersIncludingTheWrapOfThePermutation)
{
    // Lines crossing cell borders at negative, small and wrapping (255 -> 256) coordinates.
    const float starts[][2] = {{-3.0f, 0.37f}, {0.0f, 7.61f}, {253.5f, 11.2f}, {-257.5f, -0.44f}};
    // The step is a power of two, so adding it up to these starting points gives exact x values
    // that land right on the cell borders.
    const float step = 1.0f / 512.0f;
    for (const auto& start : starts)
    {
        float previous = Random::PerlinNoise(start[0], start[1]);
        for (int i = 1; i <= 3 * 512; ++i)
        {
            float x = start[0] + static_cast<float>(i) * step;
            // Over the 1536 steps x moves by 3 and y by 1.5, so each line crosses borders in both
            // directions. The third line runs from x = 253.5 to 256.5 and so passes the wrap.
            float value = Random::PerlinNoise(x, start[1] + 0.5f * static_cast<float>(i) * step);
            // One step moves x by about 0.002 and y by half of that, so smooth noise changes very
            // little. A mismatch between neighbouring cells would show as a jump.
            ASSERT_NEAR(value, previous, 0.02f) << "at x = " << x;
            previous = value;
        }
    }
}

} // namespace
