# Finds every third-party library the project uses (all from Debian's packages).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# The Bullet package's own config file is broken; CMake's FindBullet works.
find_package(Bullet MODULE REQUIRED)
# oneTBB is needed by its job scheduler; a pool build still uses it, when present, for the second
# set of job tests and the benchmarks' reference loops.
if(WASH_JOB_BACKEND STREQUAL "tbb")
  find_package(TBB CONFIG REQUIRED)
else()
  find_package(TBB CONFIG QUIET)
endif()
find_package(TinyGLTF CONFIG REQUIRED)
pkg_check_modules(PHYSFS REQUIRED IMPORTED_TARGET physfs)
find_package(SQLite3 REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# libstb already carries the implementations: never define STB_*_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
if(WASH_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(WASH_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

add_library(wash_bullet INTERFACE)
target_include_directories(wash_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(wash_bullet INTERFACE ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})
add_library(wash::bullet ALIAS wash_bullet)

add_library(wash_tweeny INTERFACE)
target_include_directories(wash_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
add_library(wash::tweeny ALIAS wash_tweeny)
