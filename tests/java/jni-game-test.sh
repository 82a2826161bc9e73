#!/usr/bin/env bash
# The game with its plugins on the JDK's VM (--java-backend jni) plays a level headless with the
# scripted player: the level reaches its result, the plugins' Java classes answer (vibration
# pulses reported from Java at the debug level, printed only with --log-debug), and nothing is
# logged as an error.
# Usage: jni-game-test.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { cat "$tmp/game.log"; echo "jni game test: $*" >&2; exit 1; }

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin/washgame" --java-backend jni --autoplay \
    --frames 2700 --fixed-dt 0.0166 --data-dir "$tmp/data" --sdk-trace "$tmp/trace.jsonl" --log-debug \
    >"$tmp/game.log" 2>&1 || fail "the game exited with $?"
grep -q "Java VM started" "$tmp/game.log" || fail "no Java VM"
grep -q "autoplay: 1 starts, .* 1 results" "$tmp/game.log" || fail "no level played to its result"
grep -q "^\[debug\] VibratorActivity.StartShock(" "$tmp/game.log" || fail "no pulse from the Java plugin"
if grep -q "^\[info\] VibratorActivity.StartShock(" "$tmp/game.log"; then fail "a pulse logged at the info level"; fi
if grep -q "^\[error\]" "$tmp/game.log"; then fail "errors logged"; fi
grep -q '"method":"Initialize"' "$tmp/trace.jsonl" || fail "the SDK stand-in behind the VM was not reached"
echo "jni game test: a level won with the plugins on the Java VM"
