# Resource catalogue tests: the generator's naming and scanning code compiled into game_tests, and a
# catalogue (TestResourceCatalog) generated from the fixture tree beside these tests, with the
# awkward names the rule has to handle. The fixture holds an untyped file on purpose (QUIET).
set(CATALOG_FIXTURE_DIR ${CMAKE_CURRENT_LIST_DIR}/FixtureResources)
target_sources(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/catalog_gen/CatalogNames.cpp
                                  ${CMAKE_SOURCE_DIR}/tools/catalog_gen/CatalogTree.cpp)
roadsquad_resource_catalog(game_tests ROOT ${CATALOG_FIXTURE_DIR} CLASS TestResourceCatalog QUIET)
target_compile_definitions(game_tests PRIVATE ROADSQUAD_CATALOG_FIXTURE_DIR="${CATALOG_FIXTURE_DIR}")
