/*
 * Checks the three kinds of progression, arithmetic, geometric and curve, against tables of
 * expected terms and growth texts. Each case carries a small factory that builds its progression
 * and returns it as the base type, so one test body serves the three kinds. The test evaluates the
 * levels from 0 upwards and then compares the text describing the growth.
 */
#include "Corvel/Utilities/Progressions/ArithmeticProgression.h"
#include "Corvel/Utilities/Progressions/CurveProgression.h"
#include "Corvel/Utilities/Progressions/GeometricProgression.h"
#include "support/CasePrinting.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::PrintTo;

// The term at a level is the base plus level times the difference: 10 and 2 give 14 at level 2.
std::unique_ptr<game::BaseProgression> Arithmetic(float baseValue, float difference)
{
    auto progression = std::make_unique<game::ArithmeticProgression>();
    progression->baseValue = baseValue;
    progression->difference = difference;
    return progression;
}

// The term is the base times the ratio to the power of the level, 100 * 1.5 * 1.5 = 225 at level
// 2, while the text shows the ratio less one in percent.
std::unique_ptr<game::BaseProgression> Geometric(float baseValue, float ratio)
{
    auto progression = std::make_unique<game::GeometricProgression>();
    progression->baseValue = baseValue;
    progression->ratio = ratio;
    return progression;
}

// The curve's share of maxPrice is added to the base, so the last level costs more than maxPrice:
// 5 + 100 * 1/4 = 30 at level 1, and 105 at level 4.
std::unique_ptr<game::BaseProgression> LinearCurve(float baseValue, int maxLevel, float maxPrice)
{
    auto progression = std::make_unique<game::CurveProgression>();
    progression->baseValue = baseValue;
    progression->maxLevel = maxLevel;
    progression->maxPrice = maxPrice;
    progression->curve = engine::Curve::Linear(0.0f, 1.0f);
    return progression;
}

struct ProgressionCase
{
    const char* name;
    // A factory and not a finished object, because the case list copies its cases and a unique_ptr
    // cannot be copied.
    std::function<std::unique_ptr<game::BaseProgression>()> make;
    // Values at levels 0, 1, 2, ...
    std::vector<float> values;
    const char* progressString;
};

class Progression : public testing::TestWithParam<ProgressionCase>
{
};

TEST_P(Progression, GivesItsTermsAndDescribesItsGrowth)
{
    const ProgressionCase& c = GetParam();
    std::unique_ptr<game::BaseProgression> progression = c.make();
    // The list sets how many levels are checked; a case with one value tests level 0 and the text.
    for (std::size_t level = 0; level < c.values.size(); ++level)
    {
        EXPECT_FLOAT_EQ(progression->Evaluate(static_cast<int>(level)), c.values[level]) << "level " << level;
    }
    EXPECT_EQ(progression->ProgressString(), c.progressString);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Progression,
    testing::Values(
        ProgressionCase{
            "ArithmeticGrowsByTheDifference", [] { return Arithmetic(10, 2); }, {10, 12, 14}, "2"},
        ProgressionCase{"ArithmeticShrinksWithANegativeDifference",
                        [] { return Arithmetic(1.5f, -0.03f); },
                        {1.5f, 1.47f, 1.44f},
                        "-0.03"},
        ProgressionCase{
            "GeometricGrowsByTheRatio", [] { return Geometric(100, 1.5f); }, {100, 150, 225}, "50%"},
        ProgressionCase{"GeometricShowsItsGrowthInPercent", [] { return Geometric(50, 1.15f); }, {50}, "15%"},
        ProgressionCase{
            "GeometricPercentKeepsUpToTwoDecimals", [] { return Geometric(1, 1.12345f); }, {1}, "12.35%"},
        ProgressionCase{
            "GeometricPercentDropsTrailingZeros", [] { return Geometric(1, 1.125f); }, {1}, "12.5%"},
        ProgressionCase{"GeometricWithoutGrowth", [] { return Geometric(7, 1.0f); }, {7, 7}, "0%"},
        ProgressionCase{"CurveSpreadsMaxPriceOverTheLevels",
                        [] { return LinearCurve(5, 4, 100); },
                        {5, 30, 55, 80, 105},
                        "curve"}),
    [](const testing::TestParamInfo<ProgressionCase>& param) { return std::string(param.param.name); });

} // namespace
