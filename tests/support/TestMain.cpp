#include <gtest/gtest.h>

// ctest shows a suite as skipped when its program ends with this code (SKIP_RETURN_CODE, set by
// cmake/GTestSuites.cmake): gtest itself ends a run where every case skipped with 0, like a pass,
// and so it ends a run of a suite whose every case is DISABLED_, where nothing ran at all.
#ifndef ROADSQUAD_TEST_SKIP_CODE
#define ROADSQUAD_TEST_SKIP_CODE 77
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    // Listing runs nothing and must end with 0 (cmake/GTestSuitesList.cmake).
    if (result == 0 && !GTEST_FLAG_GET(list_tests) && run.skipped_test_count() == run.test_to_run_count())
    {
        return ROADSQUAD_TEST_SKIP_CODE;
    }
    return result;
}
