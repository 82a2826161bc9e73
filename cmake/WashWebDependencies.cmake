# The browser build's third-party libraries, under the same target names as WashDependencies.cmake
# so that the libraries' CMakeLists.txt stay the same for both builds:
#   - the compiled ones (SDL2, SDL2_mixer, Bullet, PhysFS, SQLite, fmt, spdlog) from the wasm cache
#     that scripts/web-deps.sh builds from Debian's source packages (WASH_WEB_DEPS, one prefix per
#     thread mode);
#   - the header-only ones from their Debian packages' headers, each copied on its own into the
#     build folder (never all of /usr/include on the include path);
#   - stb and tinygltf, whose Debian libraries hold the implementations, compiled here from the
#     same headers.
set(WASH_WEB_DEPS "" CACHE PATH "Prefix of the wasm libraries built by scripts/web-deps.sh")
if(NOT IS_DIRECTORY "${WASH_WEB_DEPS}/lib")
  message(FATAL_ERROR "WASH_WEB_DEPS must name a prefix built by scripts/web-deps.sh (make web)")
endif()
option(WASH_WEB_THREADS "Build with emscripten's pthreads (the page needs cross-origin isolation)" OFF)
# A wasm with shared memory links only objects built for it: every file of the threaded build.
if(WASH_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${WASH_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${WASH_WEB_DEPS})

find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 INTERFACE IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
                        INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()

# Header copies: one folder per Debian package, so each package is named on its own.
set(_debian_headers ${CMAKE_BINARY_DIR}/debian-headers)
function(wash_copy_debian_headers name)
  file(MAKE_DIRECTORY ${_debian_headers}/${name})
  foreach(item ${ARGN})
    if(NOT EXISTS /usr/include/${item})
      message(FATAL_ERROR "/usr/include/${item} is missing: install the desktop build's packages")
    endif()
    file(COPY /usr/include/${item} DESTINATION ${_debian_headers}/${name})
  endforeach()
endfunction()
wash_copy_debian_headers(nlohmann-json3-dev nlohmann)
wash_copy_debian_headers(libcli11-dev CLI)
wash_copy_debian_headers(libtweeny-dev tweeny)
wash_copy_debian_headers(libtinygltf-dev tiny_gltf.h)

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${_debian_headers}/nlohmann-json3-dev)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
add_library(wash_cli11 INTERFACE)
target_include_directories(wash_cli11 SYSTEM INTERFACE ${_debian_headers}/libcli11-dev)
add_library(CLI11::CLI11 ALIAS wash_cli11)
add_library(wash_tweeny INTERFACE)
target_include_directories(wash_tweeny SYSTEM INTERFACE ${_debian_headers}/libtweeny-dev)
add_library(wash::tweeny ALIAS wash_tweeny)

# WebGL 2 is OpenGL ES 3.0 to the C++ side; emscripten brings the headers and the library.
add_library(wash_gles INTERFACE)
add_library(PkgConfig::GLES ALIAS wash_gles)
add_library(wash_egl INTERFACE)
add_library(PkgConfig::EGL ALIAS wash_egl)

add_library(wash_bullet INTERFACE)
target_include_directories(wash_bullet SYSTEM INTERFACE ${WASH_WEB_DEPS}/include/bullet)
target_link_libraries(wash_bullet INTERFACE ${WASH_WEB_DEPS}/lib/libBulletCollision.a
                                            ${WASH_WEB_DEPS}/lib/libLinearMath.a)
add_library(wash::bullet ALIAS wash_bullet)

add_library(wash_physfs INTERFACE)
target_include_directories(wash_physfs SYSTEM INTERFACE ${WASH_WEB_DEPS}/include)
target_link_libraries(wash_physfs INTERFACE ${WASH_WEB_DEPS}/lib/libphysfs.a)
add_library(PkgConfig::PHYSFS ALIAS wash_physfs)

add_library(wash_sqlite INTERFACE)
target_include_directories(wash_sqlite SYSTEM INTERFACE ${WASH_WEB_DEPS}/include)
target_link_libraries(wash_sqlite INTERFACE ${WASH_WEB_DEPS}/lib/libsqlite3.a)
add_library(SQLite::SQLite3 ALIAS wash_sqlite)

# stb's folder is its own (/usr/include/stb), so it is pointed to directly.
add_library(wash_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementations.c)
target_include_directories(wash_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS wash_stb)

add_library(wash_tinygltf STATIC ${CMAKE_CURRENT_LIST_DIR}/web/TinyGltfImplementation.cpp)
target_include_directories(wash_tinygltf SYSTEM PUBLIC ${_debian_headers}/libtinygltf-dev)
target_link_libraries(wash_tinygltf PUBLIC nlohmann_json::nlohmann_json wash_stb)
add_library(TinyGLTF::TinyGLTF ALIAS wash_tinygltf)

# The entity framework's jobs run on the project's own pool (oneTBB does not build for wasm):
# scripts/web-build.sh configures WASH_JOB_BACKEND=pool, with WASH_JOB_THREADS for the pthreads
# build only.
if(NOT WASH_JOB_BACKEND STREQUAL "pool")
  message(FATAL_ERROR "The browser build needs -DWASH_JOB_BACKEND=pool")
endif()

# What emscripten's C library lacks (getrandom), linked by the engine that calls it.
add_library(wash_web_libc STATIC ${CMAKE_CURRENT_LIST_DIR}/web/LibcCompat.c)
link_libraries(wash_web_libc)
# What emscripten's C++ library lacks and the game uses (floating-point charconv).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_CURRENT_LIST_DIR}/web/LibcCompat.h>")
# WebAssembly's 128-bit SIMD, what SSE is on the desktop: the washing world's loops over
# __restrict arrays vectorise with it (the motion and release jobs take about half the time).
# Every browser with WebGL 2 that the page supports has it; shell.js says so where it is missing.
add_compile_options(-msimd128)
# The game's code throws and catches (template and JSON readers, frame hooks): emscripten's
# exception support is off unless asked for, at compile and link time.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
add_link_options(-fexceptions)
