#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into their own build folder and runs each for a while.
#
#   scripts/fuzz.sh [BUILD_FOLDER [SECONDS [JOBS]]]      (make fuzz FUZZ_SECONDS=N)
#   FUZZ_TARGETS="mesh_loader templates" picks targets (default: all six).
#
# Each target starts from the project's own files (fuzz/seeds/<target>, the inputs found before in
# fuzz/regressions/<target>, and the packaged resources it reads: config tables, templates, the
# generated point lists and models when build/ holds them) and keeps what it learns in
# BUILD_FOLDER/fuzz/corpus/<target>. What a run finds (crash-*, timeout-*, oom-*, leak-*) lands in
# BUILD_FOLDER/fuzz/findings/<target>/; copy it to fuzz/regressions/<target>/ once fixed, and the
# normal tests (test_fuzz) replay it from then on. Prints one line of figures per target and
# exits non-zero when any target found something.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-fuzz}"
seconds="${2:-60}"
jobs="${3:-$(nproc)}"
cd "$root"
generated="${WASH_FUZZ_GENERATED:-build/generated/Resources}"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DWASH_FUZZ=ON \
    -DWASH_BUILD_TESTS=OFF -DWASH_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets

# Copies the project's files for a target into one seed folder (libFuzzer reads folders).
seed_folder() {
  local name="$1"; shift
  local dir="$build/fuzz/seeds/$name"
  rm -rf "$dir"; mkdir -p "$dir"
  local file n=0
  for file in "fuzz/seeds/$name"/* "fuzz/regressions/$name"/* "$@"; do
    [ -f "$file" ] || continue
    n=$((n + 1)); cp "$file" "$dir/$n-$(basename "$file")"
  done
  echo "$dir"
}

small_models=()
if [ -d "$generated/Prefabs" ]; then
  while IFS= read -r f; do small_models+=("$f"); done \
    < <(find "$generated/Prefabs" -name '*.glb' -size -64k | sort)
fi
shopt -s nullglob globstar
# name | longest input | extra seed files
declare -A max_len=([point_list]=16384 [config_tables]=8192 [mesh_loader]=65536
                    [templates]=32768 [settings_store]=32768 [sdk_messages]=4096)
declare -A extra=(
  [point_list]="$(printf '%s\n' "$generated"/LvConfig/*.txt)"
  [config_tables]="$(printf '%s\n' assets/Resources/Config/*.json)"
  [mesh_loader]="$(printf '%s\n' "${small_models[@]}")"
  [templates]="$(printf '%s\n' assets/Resources/**/*.prefab "$generated"/**/*.prefab)"
  [settings_store]=""
  [sdk_messages]=""
)

status=0
summary=()
read -r -a names <<< "${FUZZ_TARGETS:-point_list config_tables mesh_loader templates settings_store sdk_messages}"
for name in "${names[@]}"; do
  mapfile -t files < <(printf '%s\n' "${extra[$name]}" | sed '/^$/d')
  seeds="$(seed_folder "$name" "${files[@]}")"
  corpus="$build/fuzz/corpus/$name"
  findings="$build/fuzz/findings/$name"
  log="$build/fuzz/$name.log"
  mkdir -p "$corpus" "$findings"
  touch "$build/fuzz/$name.start"
  echo "== fuzz_$name: $seconds s from $(ls "$seeds" | wc -l) seeds"
  rc=0
  "$build/bin/fuzz_$name" "$corpus" "$seeds" -max_total_time="$seconds" \
    -max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" > "$log" 2>&1 || rc=$?
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  last="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")"
  found="$(find "$findings" -type f -newer "$build/fuzz/$name.start" | wc -l)"
  line="fuzz_$name: ${execs:-0} runs, cov ${cov:-?}, ft ${ft:-?}, corpus $(ls "$corpus" | wc -l), findings $found"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1; line="$line (exit $rc; see $log)"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 || true
  fi
  echo "$line"; summary+=("$line")
done
echo "== fuzz summary ($seconds s each)"
printf '%s\n' "${summary[@]}"
exit "$status"
