// The weighted picker: which entry a drawn value selects, the per-seed generators behind road laying,
// and the seeded sequence levels depend on.

#include "Scripts/Helpers/ProbabilityItem.h"
#include "Scripts/Helpers/ProbabilityUtility.h"
#include "engine/core/Random.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <ostream>
#include <string>
#include <vector>

using game::ProbabilitySceneObject;
using game::ProbabilityUtility;

namespace
{

using testing_support::PrintTo;

// Entries named "0", "1", ... after their position.
std::vector<ProbabilitySceneObject> ListOfWeights(const std::vector<float>& weights)
{
    std::vector<ProbabilitySceneObject> items;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        // Named by position, so a draw tells entries apart even when their weights are equal.
        items.emplace_back(weights[i], std::to_string(i));
    }
    // Turns the weights into rising shares, which the lookup needs: 1, 1, 2 become 0.25, 0.5 and
    // 1.
    ProbabilityUtility::InitializeProbabilityInList(items);
    return items;
}

// Each draw moves the generator of the seed on, so a second call continues the sequence; to repeat
// it, the seed has to be initialized again.
std::vector<std::string> SeededDraws(std::vector<ProbabilitySceneObject>& items, int seed, int count)
{
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i)
    {
        drawn.push_back(ProbabilityUtility::GetRandomItem(items, seed));
    }
    return drawn;
}

// Weights, the value to look up and the name of the entry it must select.
struct DrawCase
{
    const char* name;
    std::vector<float> weights;
    float value;
    std::string expected;
};

class WeightedDraw : public testing_support::WorldFixture, public ::testing::WithParamInterface<DrawCase>
{
};

// For weights 1, 1, 2 the value 0.26 passes the first share of 0.25 and is reached by the second,
// 0.5, so "1" comes out; 0.25 itself still belongs to "0". No random number is involved.
TEST_P(WeightedDraw, ReturnsTheFirstEntryWithWeightWhoseShareReachesTheValue)
{
    std::vector<ProbabilitySceneObject> items = ListOfWeights(GetParam().weights);
    EXPECT_EQ(ProbabilityUtility::GetItemForValue(items, GetParam().value), GetParam().expected);
}

// The last argument names each test after its case; GoogleTest wants such names unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedDraw,
    ::testing::Values(DrawCase{"ShareOfTheFirstReached", {1, 1, 2}, 0.25f, "0"},
                      DrawCase{"JustAboveTheFirstShare", {1, 1, 2}, 0.26f, "1"},
                      DrawCase{"TopOfTheRange", {1, 1, 2}, 1.0f, "2"},
                      DrawCase{"HalfReachesTheSecond", {1, 1, 2}, 0.5f, "1"},
                      DrawCase{"BottomOfTheRange", {1, 1, 2}, 0.0f, "0"},
                      // A weight-0 entry has the share of the entry before it: 0 when it leads the list.
                      DrawCase{"LeadingWeightZeroIsSkippedAtZero", {0, 1}, 0.0f, "1"},
                      DrawCase{"LeadingWeightsZeroAreSkippedAtZero", {0, 0, 3}, 0.0f, "2"},
                      DrawCase{"MiddleWeightZeroIsSkipped", {1, 0, 1}, 0.75f, "2"},
                      DrawCase{"TrailingWeightZeroIsNeverReached", {1, 0}, 1.0f, "0"},
                      DrawCase{"AllWeightsZeroGiveTheFirstAtZero", {0, 0}, 0.0f, "0"},
                      DrawCase{"AllWeightsZeroGiveTheFirstInTheMiddle", {0, 0}, 0.5f, "0"},
                      DrawCase{"AllWeightsZeroGiveTheFirstAtOne", {0, 0}, 1.0f, "0"}),
    [](const ::testing::TestParamInfo<DrawCase>& testCase) { return std::string(testCase.param.name); });

class SeededDraw : public testing_support::WorldFixture
{
};

// The road of every level is drawn from this sequence: a change of the generator or of the mapping
// from its numbers to items changes every level's road. Weights 3, 2, 1 as on the authored levels.
TEST_F(SeededDraw, APinnedSeedGivesThePinnedItems)
{
    // The shares are 3/6, 5/6 and 1, so values up to 0.5 give "0", those up to about 0.83 give "1"
    // and the rest "2".
    std::vector<ProbabilitySceneObject> items = ListOfWeights({3, 2, 1});
    // Starts seed 101 at the head of its sequence, without which the pinned list would depend on
    // earlier draws.
    ProbabilityUtility::InitializeProbabilityInList(items, 101);
    EXPECT_EQ(SeededDraws(items, 101, 16),
              (std::vector<std::string>{"1", "1", "1", "0", "2", "1", "1", "2", "1", "1", "0", "0", "2", "1",
                                        "2", "0"}));
}

TEST_F(SeededDraw, InitializingAgainRestartsTheSeedsSequence)
{
    std::vector<ProbabilitySceneObject> items = ListOfWeights({3, 2, 1});
    std::vector<std::string> fresh = SeededDraws(items, 7, 12); // a seed never initialized starts fresh too
    // Seed 7 is 12 draws along by now, so an equal list means that its generator was really set
    // back.
    ProbabilityUtility::InitializeProbabilityInList(items, 7);
    EXPECT_EQ(SeededDraws(items, 7, 12), fresh);
    ProbabilityUtility::InitializeProbabilityInList(items, 7);
    EXPECT_EQ(SeededDraws(items, 7, 12), fresh);
}

TEST_F(SeededDraw, EachSeedKeepsItsOwnGeneratorWhateverIsDrawnInBetween)
{
    std::vector<ProbabilitySceneObject> items = ListOfWeights({3, 2, 1});
    ProbabilityUtility::InitializeProbabilityInList(items, 7);
    // The sequence of seed 7 undisturbed, kept to compare with the one drawn among others.
    std::vector<std::string> alone = SeededDraws(items, 7, 12);

    ProbabilityUtility::InitializeProbabilityInList(items, 7);
    // Starting another seed must leave seed 7 at its beginning.
    ProbabilityUtility::InitializeProbabilityInList(items, 8);
    std::vector<std::string> interleaved;
    for (int i = 0; i < 12; ++i)
    {
        interleaved.push_back(ProbabilityUtility::GetRandomItem(items, 7));
        ProbabilityUtility::GetRandomItem(items, 8);
        ProbabilityUtility::GetRandomItem(items); // the shared stream is not a seed's either
    }
    EXPECT_EQ(interleaved, alone);
}

TEST_F(SeededDraw, SeededValuesAreHundredthsCoveringBothEnds)
{
    bool sawZero = false;
    bool sawOne = false;
    for (int i = 0; i < 5000; ++i)
    {
        float value = ProbabilityUtility::SeededValue(3);
        // Adding a half before the cut rounds to the nearest whole number, so a product slightly
        // under 37 still gives 37.
        int k = static_cast<int>(value * 100.0f + 0.5f);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 100);
        // Exact equality is meant: the value must be the very float that k / 100 gives, not just
        // one close to it.
        ASSERT_EQ(value, static_cast<float>(k) / 100.0f);
        sawZero = sawZero || value == 0.0f;
        sawOne = sawOne || value == 1.0f;
    }
    // With 101 possible values, 5000 draws would give each about 50 if spread evenly, so an end
    // that is not seen points to a range that leaves it out.
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST_F(SeededDraw, AWeightZeroEntryIsNeverDrawnWhileAnotherHasWeight)
{
    std::vector<ProbabilitySceneObject> items = ListOfWeights({0, 1, 3});
    ProbabilityUtility::InitializeProbabilityInList(items, 5);
    // The shared generator gets a fixed seed as well, so the count below is the same on each run.
    engine::Random::Shared().SetSeed(5);
    int third = 0;
    for (int i = 0; i < 4000; ++i)
    {
        // Seeded values can be exactly 0, the one value that the leading entry's share of 0 would
        // reach; that is where a wrong pick would happen.
        ASSERT_NE(ProbabilityUtility::GetRandomItem(items, 5), "0");
        const std::string& shared = ProbabilityUtility::GetRandomItem(items);
        ASSERT_NE(shared, "0");
        third += shared == "2" ? 1 : 0;
    }
    // Entry "2" has 3 of 4 parts, so 3000 of 4000 draws are expected. The standard deviation is
    // about 27, which makes 150 a wide margin.
    EXPECT_NEAR(third, 3000, 150) << "the shared stream follows the weights";
}

} // namespace
