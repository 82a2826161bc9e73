#!/usr/bin/env bash
# The Debian package as a player gets it: CPack writes it into a temporary folder, dpkg -x
# extracts it under a temporary root, and the installed game runs from there headless with the
# scripted player for a level: from / with a clean environment, so nothing of the build tree can
# be found. Checks the exit code, the level in the log, the screenshot, the progress saved in the
# XDG data folder, and that lintian reports no error.
#
# Usage: package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/washgame_*.deb)
dpkg -x "$deb" "$tmp/root"
game="$tmp/root/usr/games/washgame"
[ -x "$game" ] || fail "no /usr/games/washgame in the package"

"$game" --help | grep -q -- "--java-backend" || fail "--help does not list the flags"

mkdir -p "$tmp/home"
status=0
(cd / && env -i HOME="$tmp/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$game" --autoplay --frames 2700 --fixed-dt 0.0166 --screenshot "$tmp/shot.png") \
    >"$tmp/game.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$tmp/game.log"; fail "the installed game exited with $status"; }
grep -q "autoplay: 1 starts, .* 1 results" "$tmp/game.log" || { cat "$tmp/game.log"; fail "no level played to its result"; }
if grep -q "^\[error\]" "$tmp/game.log"; then cat "$tmp/game.log"; fail "the installed game logged errors"; fi

# A screenshot of the game, not of an empty frame: a PNG of the window's size with some bytes.
python3 - "$tmp/shot.png" <<'PY' || fail "screenshot missing or wrong"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (540, 960), (w, h)
assert len(data) > 20000, len(data)
PY

store="$tmp/home/.local/share/washgame/settings.db"
[ -f "$store" ] || fail "no settings store in the XDG data folder"
python3 - "$store" <<'PY' || fail "the won level is not saved"
import sqlite3, sys
rows = dict(sqlite3.connect(sys.argv[1]).execute("SELECT key, value FROM settings"))
assert int(rows.get("NorPassLevelCount", 0)) >= 1, rows
assert int(rows.get("NorCurLevel", 0)) >= 2, rows
PY

if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian reports errors"; }
fi
echo "package test: $(basename "$deb") installs and runs a level"
