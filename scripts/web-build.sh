#!/usr/bin/env bash
# The browser build (make web): the wasm libraries (scripts/web-deps.sh, cached per machine), then
# the game twice with emscripten, without threads and with pthreads, into OUT/ (default build-web):
#   index.html shell.js shell.css      the page (src/engine/platform/web/page)
#   washgame.js washgame.wasm          the game without threads
#   washgame-mt.js .wasm .worker.js    the game on emscripten's pthreads (cross-origin isolated page)
#   washgame.data washgame-data.js     the resource pack and its loader
#   jobs-per-piece.html .js .wasm      the washing world's jobs timed per piece, on one worker
# The content is the desktop build's ($BUILD, default build), which must have been built.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-web}"
native="$(realpath "${BUILD:-build}")"
jobs="${JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
cache="$(JOBS="$jobs" scripts/web-deps.sh | tail -1)"
site="$(mkdir -p "$out" && realpath "$out")"
werror=OFF; [ -n "${CI:-}" ] && werror=ON
for variant in st mt; do
  dir="$site/cmake-$variant"
  threads=OFF; site_files=ON
  [ "$variant" = mt ] && threads=ON && site_files=OFF
  if [ ! -f "$dir/build.ninja" ]; then
    emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWASH_WERROR="$werror" \
      -DWASH_WEB_DEPS="$cache/$variant" -DWASH_WEB_SITE="$site" -DWASH_NATIVE_BUILD="$native" \
      -DWASH_WEB_THREADS="$threads" -DWASH_WEB_SITE_FILES="$site_files" \
      -DWASH_JOB_BACKEND=pool -DWASH_JOB_THREADS="$threads" > "$site/cmake-$variant.log"
  fi
  cmake --build "$dir" -j "$jobs"
done
echo "web: the browser build is in $out/ (make serve-web serves it)"
