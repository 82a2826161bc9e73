#!/usr/bin/env bash
# Installs the Debian packages from scripts/packages.txt (or the list given as the argument, e.g.
# scripts/packages-web.txt) that are not installed yet.
# A machine that already has everything does nothing here (no apt call at all). It also
# generates the de_DE.UTF-8 locale once when it is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
list="${1:-$here/packages.txt}"

missing=()
while read -r pkg; do
  pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
  [ -z "$pkg" ] && continue
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$list"

# A locale whose decimal separator is a comma, so the point-list test checks that lists are
# written with a decimal point whatever the locale (generated once; "locales" brings localedef).
locale_wanted=de_DE.UTF-8
has_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }

[ ${#missing[@]} -eq 0 ] && has_locale && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: missing: ${missing[*]} ${locale_wanted}; this user can neither run apt-get as root nor use sudo." >&2
  echo "install-deps: install them by hand (apt-get install ${missing[*]}; localedef -i de_DE -f UTF-8 ${locale_wanted}) and run the command again." >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${run[@]}" apt-get update -q
  "${run[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! has_locale; then
  echo "install-deps: generating the locale ${locale_wanted}"
  "${run[@]}" localedef -i de_DE -f UTF-8 "${locale_wanted}"
fi
