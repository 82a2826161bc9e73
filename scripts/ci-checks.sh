#!/usr/bin/env bash
# The checks CI runs after the release tests (.ci/run), cheapest first:
#   layers    the folders of src/ link in layers, as their includes say (scripts/check-layers.py)
#   format    every tracked C++ file is clang-formatted
#   asan      a debug build with address and undefined-behaviour sanitizers, all tests
#   tsan      a thread-sanitizer build of the entity framework's and the washing world's tests,
#             over the oneTBB job scheduler and over the thread pool
#   fuzz      every libFuzzer target for FUZZ_SECONDS (default 20) seconds (make fuzz)
#   web       the browser build (make web; its libraries cached per machine) and its test in
#             headless Chromium (ctest's web_browser, tests/web)
# Usage: scripts/ci-checks.sh [CHECK...]   (default: all, in that order). JOBS sets the parallelism.
# Each sanitizer build lives in its own folder (build-asan, build-tsan) and rebuilds only what
# changed, so a developer can run one check again cheaply.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
checks=("$@")
[ ${#checks[@]} -eq 0 ] && checks=(layers format asan tsan fuzz web)

step() { echo; echo "== ci-checks: $1 ($(date +%T))"; }

check_layers() {
  step "layers"
  python3 scripts/check-layers.py .
}

check_format() {
  step "format"
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  echo "every tracked C++ file is formatted"
}

configure() {  # configure FOLDER FLAGS... (again each time: a no-op when nothing changed)
  local dir="$1"; shift
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja "$@" > /dev/null
}

asan_flags=(-DCMAKE_BUILD_TYPE=Debug -DWASH_SANITIZE=address -DWASH_WERROR=ON -DWASH_BUILD_BENCH=OFF
            -DWASH_FUZZ=ON)

check_asan() {
  step "asan (debug, address + undefined behaviour)"
  # The fuzz targets are built in the same folder (their coverage flag costs the tests little), so
  # the fuzz check below links six programs instead of building everything a third time.
  configure build-asan "${asan_flags[@]}"
  cmake --build build-asan -j "$jobs"
  (cd build-asan && ctest --output-on-failure -j "$jobs" --timeout 600)
}

check_tsan() {
  step "tsan (entity framework and washing world)"
  configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWASH_SANITIZE=thread -DWASH_WERROR=ON \
    -DWASH_BUILD_BENCH=OFF
  cmake --build build-tsan -j "$jobs" --target test_ecs test_washing test_ecs_pool test_washing_pool
  # halt_on_error: the first race fails the program, with its report on stderr.
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  for t in test_ecs test_washing test_ecs_pool test_washing_pool; do
    build-tsan/bin/$t --gtest_brief=1
  done
}

check_fuzz() {
  step "fuzz (${FUZZ_SECONDS:-20} s per target)"
  configure build-asan "${asan_flags[@]}"
  make fuzz FUZZ_BUILD=build-asan FUZZ_SECONDS="${FUZZ_SECONDS:-20}" JOBS="$jobs"
}

check_web() {
  step "web (browser build, headless Chromium)"
  make web JOBS="$jobs"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  (cd build && ctest --output-on-failure -R '^web_browser$' --timeout 1500)
}

for c in "${checks[@]}"; do
  case "$c" in
    layers) check_layers ;;
    format) check_format ;;
    asan) check_asan ;;
    tsan) check_tsan ;;
    fuzz) check_fuzz ;;
    web) check_web ;;
    *) echo "ci-checks: unknown check '$c' (layers, format, asan, tsan, fuzz, web)" >&2; exit 2 ;;
  esac
done
step "all passed"
