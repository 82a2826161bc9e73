# Helpers that give every target the same flags, output folder and test settings.

add_library(wash_options INTERFACE)
# Strict warnings cost nothing when kept from the start; the build stays free of them.
target_compile_options(wash_options INTERFACE -Wall -Wextra -Wshadow -Wpedantic -Wimplicit-fallthrough
                       $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)
# The shipped libraries also get -Wnull-dereference. Programs and tests do not (yet): there much of
# what GCC's analysis reports lies in standard-library, GoogleTest and nlohmann-json code inlined
# into them (string relocation, stream-buffer iterators, assertion results), not at our call sites.
add_library(wash_library_options INTERFACE)
target_compile_options(wash_library_options INTERFACE -Wnull-dereference)
if(WASH_WERROR)
  target_compile_options(wash_options INTERFACE -Werror)
endif()
if(WASH_SANITIZE STREQUAL "address")
  # An undefined-behaviour report stops the program, so the test that met it fails.
  target_compile_options(wash_options INTERFACE -fsanitize=address,undefined
                         -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(wash_options INTERFACE -fsanitize=address,undefined)
elseif(WASH_SANITIZE STREQUAL "thread")
  target_compile_options(wash_options INTERFACE -fsanitize=thread)
  target_link_options(wash_options INTERFACE -fsanitize=thread)
elseif(NOT WASH_SANITIZE STREQUAL "")
  message(FATAL_ERROR "WASH_SANITIZE must be empty, 'address' or 'thread', not '${WASH_SANITIZE}'")
endif()
# Fuzz builds: every library carries libFuzzer's coverage hooks and the address and
# undefined-behaviour sanitizers (a report stops the run, so the fuzzer keeps the input); only
# the fuzz programs link the fuzzer's main.
if(WASH_FUZZ)
  target_compile_options(wash_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(wash_options INTERFACE -fsanitize=address,undefined)
endif()

# What every program (not library) of the build links: under the address sanitizer, the leak
# suppressions of the libraries we do not build.
add_library(wash_program_support INTERFACE)
if(WASH_SANITIZE STREQUAL "address")
  target_sources(wash_program_support INTERFACE ${CMAKE_SOURCE_DIR}/cmake/LeakSuppressions.cpp)
endif()

# wash_library(NAME [PUBLIC dep...] [PRIVATE dep...] [EXCLUDE subfolder...])
# One static library from every .cpp below the calling folder, as target wash_NAME with alias
# wash::NAME. Headers are included by their path below src/ ("engine/log/Log.h"). The EXCLUDE
# subfolders are libraries of their own (a platform's backend in its own target).
function(wash_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  # A file named main.cpp is a program entry point, never part of the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  set(target wash_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE wash_options wash_library_options
                          ${ARG_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
  add_library(wash::${name} ALIAS ${target})
endfunction()

# wash_program(NAME SOURCES src... LIBS lib...)
function(wash_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wash_options wash_program_support ${ARG_LIBS})
endfunction()

# wash_test(NAME [EVERY_JOB_BACKEND] SOURCES src... LIBS lib...): one GoogleTest program, its cases
# registered with CTest. Its main (tests/support/TestMain.cpp) sets up the environment every test
# runs in: no display, no sound card, the repository's assets.
# EVERY_JOB_BACKEND: the same compiled tests are also linked over each other job scheduler this
# build has (src/ecs/CMakeLists.txt), as NAME_pool, NAME_pool_nothreads or NAME_tbb, their cases
# named "pool/...", "pool_nothreads/...", "tbb/..." and labelled "jobs".
function(wash_test name)
  cmake_parse_arguments(ARG "EVERY_JOB_BACKEND" "" "SOURCES;LIBS" ${ARGN})
  set(programs ${name})
  if(ARG_EVERY_JOB_BACKEND)
    add_library(${name}_objects OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_objects PRIVATE wash_options wash_test_main GTest::gtest ${ARG_LIBS})
    set(sources $<TARGET_OBJECTS:${name}_objects>)
    foreach(jobs ${WASH_OTHER_JOB_BACKENDS})
      list(APPEND programs ${name}_${jobs})
    endforeach()
  else()
    set(sources ${ARG_SOURCES})
  endif()
  foreach(program ${programs})
    add_executable(${program} ${sources})
    target_link_libraries(${program} PRIVATE wash_options wash_program_support wash_test_main GTest::gtest ${ARG_LIBS})
    if(program STREQUAL name)
      gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST)
    else()
      string(REPLACE "${name}_" "" jobs ${program})
      set_target_properties(${program} PROPERTIES WASH_JOB_BACKEND ${jobs})
      gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${jobs}/"
                           PROPERTIES LABELS jobs)
    endif()
  endforeach()
endfunction()

# wash_bench(NAME SOURCES src... LIBS lib...): one Google Benchmark program, run by `make bench`.
function(wash_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wash_options wash_program_support benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY WASH_BENCHMARKS ${name})
endfunction()
