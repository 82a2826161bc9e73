#!/usr/bin/env bash
# The pointer bot stops on the pointer tool's first error: with an xdotool that refuses every
# command, scripts/mouse-session.py must end with exit code 2 and the tool's message, not play on.
# Usage: pointer_error_test.sh REPO_ROOT GAME
set -u
root="$1" game="$2"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat > "$fake/xdotool" <<'TOOL'
#!/bin/sh
echo "Invalid coordinate: refused by the test's stand-in" >&2
exit 1
TOOL
chmod +x "$fake/xdotool"
errors=$(PATH="$fake:$PATH" python3 "$root/scripts/mouse-session.py" --game "$game" \
         --out "$fake/out" --level-timeout 20 2>&1 >/dev/null)
code=$?
[ "$code" -eq 2 ] || { echo "exit code $code, expected 2: $errors"; exit 1; }
case "$errors" in
  *"refused by the test's stand-in"*) echo "stopped: $errors" ;;
  *) echo "the pointer tool's message is missing: $errors"; exit 1 ;;
esac
