#!/usr/bin/env bash
# The Debian package (cpack -G DEB) as a fresh machine would get it, without touching this
# machine's installed packages: lintian finds no error and no warning; its fields and computed
# Depends; every library its programs link against comes from a package it depends on; apt
# can install it onto a machine with nothing installed (simulated against the archive's
# package lists); its files pass the install-tree checks; and its program, run from the unpacked files under Xvfb, shows the menu
# pixel for pixel as the package's harness does, in a window the desktop entry matches, with
# the installed icon as its own.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need cpack dpkg-deb dpkg-query readelf ldd apt-get xprop Xvfb xdotool import compare convert \
  desktop-file-validate appstreamcli man lexgrog identify flock lintian
source "$TESTS/install_checks.bash"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)
(cd "$WORK" && keeping_install_manifest cpack -G DEB --config "$BUILD/CPackConfig.cmake" \
  -B "$WORK/cpack") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack -G DEB failed"; }
deb=$WORK/cpack/tile9_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$WORK/cpack"; fail "no package tile9_${version}_${arch}.deb"; }

# Debian's policy checker: not one error or warning (its informational notes are allowed).
lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$deb" >"$WORK/lintian.log" 2>&1 ||
  { cat "$WORK/lintian.log"; fail "lintian finds errors or warnings in the package"; }

field() { dpkg-deb -f "$deb" "$1"; }
for pair in "Package=tile9" "Version=$version" "Architecture=$arch" "Section=education"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "package field ${pair%%=*} is '$(field "${pair%%=*}")'"
done
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "package without maintainer or description"
depends=$(field Depends)
echo "Depends: $depends"
# Package names alone, one a line.
dep_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/:.*//; s/[[:space:]]//g' | grep .)

# Every library the two programs need (directly: the rest is their packages' business) belongs
# to a package named in Depends.
dpkg-deb -x "$deb" "$WORK/pkg"
usr=$WORK/pkg/usr
owner() {  # the package owning a library path; merged /usr: also as /usr/lib and by its target
  local path=$1 candidate found
  for candidate in "$path" "/usr$path" "$(readlink -f "$path")"; do
    found=$(dpkg-query -S "$candidate" 2>/dev/null | grep -v '^diversion' | sed -n '1s/[:,].*//p')
    [ -n "$found" ] && { echo "$found"; return 0; }
  done
  return 1
}
for program in tile9 tile9-replay; do
  ldd "$usr/bin/$program" >"$WORK/ldd" 2>&1 || fail "ldd $program failed"
  grep -q "not found" "$WORK/ldd" && { cat "$WORK/ldd"; fail "$program needs a library that is missing"; }
  for lib in $(readelf -d "$usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v lib="$lib" '$1 == lib && $2 == "=>" { print $3 }' "$WORK/ldd")
    [ -n "$path" ] || fail "$program: ldd does not resolve $lib"
    package=$(owner "$path") || fail "$program: no package owns $path ($lib)"
    grep -qx "$package" <<<"$dep_names" ||
      fail "$program needs $lib from $package, which Depends does not name"
  done
done

# Onto a machine with nothing installed at all: apt resolves Depends from the archive's lists.
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  : >"$WORK/empty-status"
  apt-get install -s -o Dir::State::status="$WORK/empty-status" "$deb" >"$WORK/apt.log" 2>&1 ||
    { tail -n 20 "$WORK/apt.log"; fail "apt cannot install the package onto an empty machine"; }
  grep -q "^Inst tile9 " "$WORK/apt.log" || { tail -n 20 "$WORK/apt.log"; fail "apt would not install tile9"; }
  echo "apt would install tile9 with $(grep -c '^Inst ' "$WORK/apt.log") packages onto an empty machine"
else
  echo "note: no apt package lists (apt-get update has not run): the install simulation is left out"
fi

check_install_tree "$usr" "$version"

# The unpacked programs, as the package installs them.
TILE9_BIN=$usr/bin/tile9
REPLAY_BIN=$usr/bin/tile9-replay
replay "wait 0.5
shot menu"
expect_shot menu 1
start_xvfb
start_tile9 1
wait_for_picture menu
wm_class=$(xprop -id "$WID" WM_CLASS)
startup_class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/tile9.desktop")
grep -q "\"$startup_class\"" <<<"$wm_class" ||
  fail "the window's $wm_class does not hold the desktop entry's StartupWMClass '$startup_class'"
# The window's own icon is the installed 64x64 icon, pixel for pixel (ARGB, as X holds it).
xprop -id "$WID" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' \
  >"$WORK/window-icon"
{ echo 64; echo 64
  convert "$usr/share/icons/hicolor/64x64/apps/tile9.png" -depth 8 rgba:- | od -An -v -tu1 |
    tr -s ' ' '\n' | grep . |
    awk '{ v[NR % 4] = $1 }
         NR % 4 == 0 { printf "%.0f\n", v[0] * 16777216 + v[1] * 65536 + v[2] * 256 + v[3] }'
} >"$WORK/file-icon"
cmp -s "$WORK/window-icon" "$WORK/file-icon" ||
  { diff "$WORK/window-icon" "$WORK/file-icon" | head -n 6; fail "the window's icon is not the installed 64x64 icon"; }
kill "$TILE9_PID"
wait_tile9_end
[ "$TILE9_STATUS" -eq 0 ] || fail "the package's tile9 ended with $TILE9_STATUS on SIGTERM"
echo "the package's tile9 starts and shows the menu"
