// A test program whose suites end every way a suite can, for the test gtest_suites_report_outcomes
// (tests/support/SuiteOutcomesCheck.cmake), which lists them as ctest would and checks the exit code
// of each, so a suite that failed can never show as passed or skipped. Not registered with ctest.

#include <gtest/gtest.h>
#include <string>

TEST(Passes, One) {}
TEST(Passes, Two) {}

TEST(PassesAndSkips, Passes) {}
TEST(PassesAndSkips, Skips)
{
    GTEST_SKIP() << "part of the outcome";
}

TEST(AllSkip, One)
{
    GTEST_SKIP() << "part of the outcome";
}
TEST(AllSkip, Two)
{
    GTEST_SKIP() << "part of the outcome";
}

TEST(SkipsAndFails, Skips)
{
    GTEST_SKIP() << "part of the outcome";
}
TEST(SkipsAndFails, Fails)
{
    ADD_FAILURE() << "part of the outcome";
}

// A case that fails and then skips has failed.
TEST(FailsThenSkips, One)
{
    ADD_FAILURE() << "part of the outcome";
    GTEST_SKIP();
}

TEST(OnlyDisabledCases, DISABLED_Fails)
{
    ADD_FAILURE() << "a disabled case never runs";
}

TEST(DISABLED_Suite, Fails)
{
    ADD_FAILURE() << "a disabled suite never runs";
}

// Parameter values that a CMake list would mangle show up in the listing as comments.
class OddValues : public testing::TestWithParam<std::string>
{
};
TEST_P(OddValues, Passes) {}
INSTANTIATE_TEST_SUITE_P(Listed, OddValues, testing::Values("a;b", "[c]", "d.e", "\\f"));

template <typename T> class Typed : public testing::Test
{
};
using TypedKinds = testing::Types<int, char>;
TYPED_TEST_SUITE(Typed, TypedKinds);
TYPED_TEST(Typed, Passes) {}
