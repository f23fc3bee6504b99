# The test gtest_suites_report_outcomes: lists the suites of tests/support/SuiteOutcomes.cpp with the
# lister ctest uses (cmake/GTestSuitesList.cmake) and runs each suite the way ctest does, checking
# that a passing suite ends with 0, a skipped or disabled one with the skip code and a failing one
# with neither.
#
#   cmake -DPROGRAM=<suite_outcomes> -DLISTER=<GTestSuitesList.cmake> -DSKIP_CODE=<code>
#         -DSCRATCH=<dir> -P SuiteOutcomesCheck.cmake

cmake_minimum_required(VERSION 3.25)

set(expected_outcomes
    Passes pass
    PassesAndSkips pass
    AllSkip skip
    SkipsAndFails fail
    FailsThenSkips fail
    OnlyDisabledCases skip
    DISABLED_Suite skip
    Listed/OddValues pass
    Typed/0 pass
    Typed/1 pass)

file(MAKE_DIRECTORY ${SCRATCH})
set(suites_file ${SCRATCH}/suites.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=${PROGRAM} -D TEST_WORKING_DIR=${SCRATCH}
                        -D DISCOVERY_TIMEOUT=60 -D SUITES_FILE=${suites_file} -P ${LISTER}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the suites failed:\n${errors}")
endif()
include(${suites_file})

set(wrong)
set(expected_suites)
while(expected_outcomes)
  list(POP_FRONT expected_outcomes suite outcome)
  list(APPEND expected_suites ${suite})
  execute_process(COMMAND ${PROGRAM} --gtest_filter=${suite}.* WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(code STREQUAL "0")
    set(ended pass)
  elseif(code STREQUAL "${SKIP_CODE}")
    set(ended skip)
  else()
    set(ended fail)
  endif()
  if(NOT ended STREQUAL outcome)
    list(APPEND wrong "  ${suite} should ${outcome} but ended with ${code} (${ended})")
  endif()
endwhile()

set(listed ${roadsquad_suites})
list(SORT listed)
list(SORT expected_suites)
if(NOT listed STREQUAL expected_suites)
  list(APPEND wrong "  listed suites: ${listed}\n  expected:      ${expected_suites}")
endif()
if(wrong)
  list(JOIN wrong "\n" text)
  message(FATAL_ERROR "The suites of SuiteOutcomes.cpp end wrongly:\n${text}")
endif()
message(STATUS "Every suite of SuiteOutcomes.cpp is listed and ends as ctest must see it")
