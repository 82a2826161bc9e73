#!/usr/bin/env bash
# Builds every C/C++ library the game links for WebAssembly, from Debian's source packages, once per
# machine. Nothing comes from emscripten's "ports" (they download from the internet).
#
#   scripts/web-deps.sh            prints the cache folder (the last line of its output)
#
# The libraries are built twice: without threads (the page that is not cross-origin isolated) and
# with emscripten's pthreads (a wasm with shared memory links only objects built for it). They land
# in ${WASH_WEB_CACHE:-~/.cache/washgame-web}/<key>/{st,mt}, where the key is made from the source
# packages' versions, the emscripten version and this script, so a new version builds a new cache
# and an unchanged machine builds nothing. Header-only libraries (nlohmann json, CLI11, tweeny, stb,
# tinygltf) are not built here: cmake/WashWebDependencies.cmake points at their Debian headers one
# by one, and compiles the stb and tinygltf implementations into the game.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs="${JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

"$here/install-deps.sh" "$here/packages-web.txt" >&2

# The desktop build's packages whose libraries are rebuilt for wasm.
binaries=(libsdl2-dev libsdl2-mixer-dev libbullet-dev libphysfs-dev libsqlite3-dev libfmt-dev
          libspdlog-dev)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get source needs a deb-src entry: the same archive and suites as this machine's deb entries.
enable_deb_src() {
  if apt-get source --print-uris -q libphysfs 2>/dev/null | grep -q "\.dsc'"; then return; fi
  local out=/etc/apt/sources.list.d/washgame-deb-src.sources
  local src="" f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$out" ] && grep -q "^URIs:.*debian" "$f" && src+="$(sed 's/^Types: deb$/Types: deb-src/' "$f")"$'\n\n'
  done
  if [ -f /etc/apt/sources.list ]; then
    local lines
    lines="$(grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' || true)"
    [ -n "$lines" ] && as_root sh -c "printf '%s\n' \"\$1\" > /etc/apt/sources.list.d/washgame-deb-src.list" _ "$lines"
  fi
  [ -n "$src" ] && as_root sh -c "printf '%s' \"\$1\" > $out" _ "$src"
  echo "web-deps: enabled deb-src entries for this machine's Debian archive" >&2
  as_root apt-get update -q >&2
}

# The source packages at the versions installed for the desktop build (NAME=VERSION each).
versions=""
for b in "${binaries[@]}"; do
  versions+="$(dpkg-query -W -f='${source:Package}=${source:Version} ' "$b")"
done
read -r -a pinned <<< "$versions"
emver="$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null || emcc --version | head -1)"
key="$(printf '%s %s %s' "$versions" "$emver" "$(sha256sum "$0" | cut -c1-64)" | sha256sum | cut -c1-16)"
cache="${WASH_WEB_CACHE:-$HOME/.cache/washgame-web}/$key"
if [ -f "$cache/complete" ]; then echo "$cache"; exit 0; fi

enable_deb_src
work="$cache/work"
rm -rf "$work"; mkdir -p "$work/src"
echo "web-deps: building ${pinned[*]} for wasm into $cache" >&2
start=$SECONDS
(cd "$work/src" && apt-get source -q "${pinned[@]}" > "$work/source.log" 2>&1) ||
  { tail -20 "$work/source.log" >&2; exit 1; }
srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# cmake_lib VARIANT NAME SRC [CMAKE ARGS...]: configure and build one CMake project (only the
# targets in $targets when set).
cmake_lib() {
  local variant="$1" name="$2" src="$3"; shift 3
  local flags=""; [ "$variant" = mt ] && flags="-pthread"
  local b="$work/build-$variant/$name"
  mkdir -p "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$cache/$variant" -DCMAKE_PREFIX_PATH="$cache/$variant" \
    -DCMAKE_FIND_ROOT_PATH="$cache/$variant" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" > "$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; return 1; }
  cmake --build "$b" -j "$jobs" ${targets:+--target $targets} >> "$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
}

build_variant() {
  local v="$1" flags=""; [ "$v" = mt ] && flags="-pthread"
  local p="$cache/$v"
  mkdir -p "$p/include" "$p/lib"
  cmake_lib "$v" sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS="$([ "$v" = mt ] && echo ON || echo OFF)"
  cmake --install "$work/build-$v/sdl2" >/dev/null
  cmake_lib "$v" sdl2-mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$p/lib/cmake/SDL2"
  cmake --install "$work/build-$v/sdl2-mixer" >/dev/null
  # Only the two Bullet libraries the game links (collision and its math).
  local bsrc; bsrc="$(srcdir bullet)"
  targets="LinearMath BulletCollision" cmake_lib "$v" bullet "$bsrc" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF
  mkdir -p "$p/include/bullet"
  (cd "$bsrc/src" && find . -name '*.h' -exec cp --parents {} "$p/include/bullet/" \;)
  cp "$work/build-$v/bullet/src/LinearMath/libLinearMath.a" \
     "$work/build-$v/bullet/src/BulletCollision/libBulletCollision.a" "$p/lib/"
  cmake_lib "$v" physfs "$(srcdir libphysfs)" -DPHYSFS_BUILD_SHARED=OFF -DPHYSFS_BUILD_TEST=OFF
  cmake --install "$work/build-$v/physfs" >/dev/null
  cmake_lib "$v" fmt "$(srcdir fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON
  cmake --install "$work/build-$v/fmt" >/dev/null
  cmake_lib "$v" spdlog "$(srcdir spdlog)" -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF \
    -DSPDLOG_BUILD_TESTS=OFF -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_INSTALL=ON -Dfmt_DIR="$p/lib/cmake/fmt"
  cmake --install "$work/build-$v/spdlog" >/dev/null
  # SQLite: the amalgamation is generated from the canonical sources (tclsh), then compiled alone.
  emcc $flags -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE="$([ "$v" = mt ] && echo 1 || echo 0)" \
    -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3-$v.o"
  emar rcs "$p/lib/libsqlite3.a" "$work/sqlite/sqlite3-$v.o"
  cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$p/include/"
}

mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$(srcdir sqlite3)/configure" --disable-tcl > configure.log 2>&1 &&
  make sqlite3.c >> configure.log 2>&1) || { tail -30 "$work/sqlite/configure.log" >&2; exit 1; }

build_variant st
build_variant mt
rm -rf "$work"
printf '%s\n' "$versions" "$emver" > "$cache/versions"
touch "$cache/complete"
echo "web-deps: built in $((SECONDS - start)) s" >&2
echo "$cache"
