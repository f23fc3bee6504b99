# One ctest test per GoogleTest suite instead of one per case: starting a sanitizer-built test
# program costs more than most cases do, so a process per case made start-up most of the test time.
#
#   roadsquad_add_gtest_suites(<target>
#       [PREFIX <text>]                     ctest names are <text><Suite> (engine.Masks/PhysicsRaycastMasks)
#       [DISCOVERY_TIMEOUT <seconds>]       for listing the suites after a build (default 60)
#       [LABELS <label>...]                 labels of every suite of the program
#       [LABEL_SUITES <label> <pattern>...] one more label for the suites whose whole name matches a
#                                           pattern (a regex); a pattern that matches no suite fails
#       [PROPERTIES <name> <value>...]      other test properties of every suite
#   )
#
# As with gtest_discover_tests, a step after each build of the program lists its suites into a file
# beside it, and ctest reads that file through TEST_INCLUDE_FILES: a rebuild that adds a suite needs
# no new cmake run. A parameterised suite ("Spawner/SpawnerPower") is one suite, a typed suite one
# per type ("Pool/0", "Pool/1").
#
# Skips: the program's main (tests/support/TestMain.cpp) returns ROADSQUAD_TEST_SKIP_CODE when every
# case it ran skipped itself, or when it ran none (every case DISABLED_), and every suite carries
# that code as SKIP_RETURN_CODE, so such a suite shows as skipped; a suite where some cases pass and
# some skip passes, and gtest's summary in its output names the skipped ones. The test
# gtest_suites_report_outcomes checks the listing and these exit codes on a program made for it.

set(ROADSQUAD_TEST_SKIP_CODE 77)
set(_ROADSQUAD_GTEST_SUITES_LISTER "${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake")

function(roadsquad_add_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;DISCOVERY_TIMEOUT" "LABELS;LABEL_SUITES;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "roadsquad_add_gtest_suites: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_DISCOVERY_TIMEOUT)
    set(arg_DISCOVERY_TIMEOUT 60)
  endif()
  set(patterns "")
  if(arg_LABEL_SUITES)
    list(POP_FRONT arg_LABEL_SUITES suite_label)
    set(patterns ${arg_LABEL_SUITES})
    if(NOT patterns)
      message(FATAL_ERROR "roadsquad_add_gtest_suites: LABEL_SUITES takes a label and patterns")
    endif()
  endif()

  target_compile_definitions(${target} PRIVATE ROADSQUAD_TEST_SKIP_CODE=${ROADSQUAD_TEST_SKIP_CODE})

  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${suites_file}"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "DISCOVERY_TIMEOUT=${arg_DISCOVERY_TIMEOUT}"
            -D "SUITES_FILE=${suites_file}" -P "${_ROADSQUAD_GTEST_SUITES_LISTER}"
    VERBATIM)

  # Written here, where the properties are still plain values; bracket arguments keep regexes intact.
  set(properties "")
  foreach(word IN LISTS arg_PROPERTIES)
    string(APPEND properties " [==[${word}]==]")
  endforeach()
  set(labelling "")
  foreach(label IN LISTS arg_LABELS)
    string(APPEND labelling "    list(APPEND labels [==[${label}]==])\n")
  endforeach()
  # A renamed suite would drop out of its label quietly: a pattern that matches none is a failing test.
  set(unmatched "")
  set(index 0)
  foreach(pattern IN LISTS patterns)
    math(EXPR index "${index} + 1")
    string(APPEND labelling
           "    if(suite MATCHES [==[^(${pattern})$]==])\n"
           "      list(APPEND labels [==[${suite_label}]==])\n"
           "      set(${target}_matched_${index} TRUE)\n"
           "    endif()\n")
    string(APPEND unmatched
           "  if(NOT ${target}_matched_${index})\n"
           "    add_test([==[${arg_PREFIX}${suite_label}:${pattern}]==] \"${CMAKE_COMMAND}\" -E echo\n"
           "             [==[${target} has no suite ${pattern} for the label ${suite_label}]==])\n"
           "    set_tests_properties([==[${arg_PREFIX}${suite_label}:${pattern}]==] PROPERTIES WILL_FAIL TRUE\n"
           "                         LABELS [==[${suite_label}]==])\n"
           "  endif()\n")
  endforeach()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS \"${suites_file}\")
  include(\"${suites_file}\")
  foreach(suite IN LISTS roadsquad_suites)
    set(name \"${arg_PREFIX}\${suite}\")
    add_test(\"\${name}\" \"$<TARGET_FILE:${target}>\" \"--gtest_filter=\${suite}.*\")
    set_tests_properties(\"\${name}\" PROPERTIES WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\"
                         SKIP_RETURN_CODE ${ROADSQUAD_TEST_SKIP_CODE}${properties})
    if(suite MATCHES \"(^|/)DISABLED_\")
      set_tests_properties(\"\${name}\" PROPERTIES DISABLED TRUE)
    endif()
    set(labels \"\")
${labelling}    if(labels)
      list(REMOVE_DUPLICATES labels)
      set_tests_properties(\"\${name}\" PROPERTIES LABELS \"\${labels}\")
    endif()
  endforeach()
${unmatched}else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
