# Every dependency is a Debian package; ./run and ./test install the list in scripts/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
# SDL2 for window input and haptics, OpenAL Soft for sound; each stays private to the modules using it.
find_package(SDL2 REQUIRED CONFIG)
find_package(OpenAL REQUIRED)
# CMake's own FindBullet (BULLET_INCLUDE_DIRS, BULLET_*_LIBRARY); Debian's BulletConfig.cmake is broken.
find_package(Bullet REQUIRED)
# Recast/Detour ship neither pkg-config nor CMake config files: imported targets by hand.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIB ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIB}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()
# The window: SDL2 with GL functions loaded through it (ES 3 headers only; nothing links libGL).
find_package(SDL2 REQUIRED CONFIG)
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
# stb: libstb.so holds the implementations; the headers sit in their own include folder.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(ROADSQUAD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ROADSQUAD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
