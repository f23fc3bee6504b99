# Run after a build by roadsquad_add_gtest_suites (cmake -P): lists the suites of TEST_EXECUTABLE
# into SUITES_FILE as the list roadsquad_suites, which ctest then reads.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${output}${errors}")
endif()

# A suite's line starts in the first column with its name and a dot (a typed suite's goes on with
# "  # TypeParam = ..."); the cases below it are indented. Parameter values may hold brackets and
# semicolons, which a CMake list would mangle, so only the names are taken out of the text.
string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\." heads "\n${output}")
set(suites "")
foreach(head IN LISTS heads)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${head}")
  list(APPEND suites "${suite}")
endforeach()
if(NOT suites)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite:\n${output}")
endif()

list(JOIN suites "\n  " listed)
file(WRITE "${SUITES_FILE}" "set(roadsquad_suites\n  ${listed}\n)\n")
