# The upgrade table tests run the generator's code in-process (compiled into game_tests) against the
# committed table and records.
target_sources(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/upgrade_gen/UpgradeTable.cpp)
target_compile_definitions(game_tests PRIVATE
                           ROADSQUAD_UPGRADE_TABLE="${CMAKE_SOURCE_DIR}/tools/upgrade_gen/upgrades.table.json")
