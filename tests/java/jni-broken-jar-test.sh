#!/usr/bin/env bash
# The game with --java-backend jni beside a missing, damaged or foreign washgame-java.jar: it
# stops at start-up (exit 1) with one error naming the jar and the classes it should hold,
# instead of starting the VM and reporting only a class it cannot find.
# Usage: jni-broken-jar-test.sh BIN_DIR ASSETS_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
# The resources are found from the build, not beside the linked executable.
export WASH_BUILD_DIR="$bin/.." WASH_ASSETS_DIR=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The game looks for the jar beside its own executable: a link to it in a folder of its own.
ln "$bin/washgame" "$tmp/washgame" 2>/dev/null || cp "$bin/washgame" "$tmp/washgame"

check() {  # what, then how the jar is made
  local what=$1
  rm -f "$tmp/washgame-java.jar"
  eval "$2"
  local rc=0
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tmp/washgame" --java-backend jni \
      --frames 2 --data-dir "$tmp/data" >"$tmp/game.log" 2>&1 || rc=$?
  if [ "$rc" -ne 1 ]; then cat "$tmp/game.log"; echo "broken jar test ($what): exit $rc, not 1" >&2; exit 1; fi
  if ! grep -q "^\[error\] Java backend jni: the jar $tmp/washgame-java.jar .*expected a jar with the classes org.washgame.host.NativeBridge, com.plugins.lumo.vibrator.AudioCenter, com.plugins.lumo.vibrator.VibratorActivity" "$tmp/game.log"; then
    cat "$tmp/game.log"; echo "broken jar test ($what): no error naming the jar and its classes" >&2; exit 1
  fi
  if grep -q "Java VM started" "$tmp/game.log"; then
    cat "$tmp/game.log"; echo "broken jar test ($what): the VM started anyway" >&2; exit 1
  fi
}
check "missing" ":"
check "damaged" "head -c 1000 '$bin/washgame-java.jar' > '$tmp/washgame-java.jar'"
check "foreign" "cp '$bin/java_test_fixtures.jar' '$tmp/washgame-java.jar'"
echo "broken jar test: each broken jar named at start-up"
