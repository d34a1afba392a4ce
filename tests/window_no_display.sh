#!/usr/bin/env bash
# Without a display the program says so in one line on stderr and exits with code 1: with no
# display set (with and without XDG_RUNTIME_DIR, whose absence makes Wayland probing noisy) and
# with a display that does not answer; an empty SDL_VIDEODRIVER counts as unset, and a video
# driver SDL does not have is named; with SDL_VIDEODRIVER=x11 or wayland the message names
# that kind of display only. The line is the catalogue's English; in Japanese it has the same
# reason after its own words.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need

# A display number with no server behind it.
dead=99
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

check() {  # expected message, then env arguments
  local want=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR LANGUAGE=en "$@" \
    timeout 60 "$BUILD/tile9" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$*: exit code $status, not 1"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || { cat "$WORK/err"; fail "$*: not exactly one line on stderr"; }
  grep -qF "tile9: cannot open a window: $want" "$WORK/err" ||
    { cat "$WORK/err"; fail "$*: not the message '$want'"; }
  [ ! -s "$WORK/out" ] || fail "$*: output on stdout"
  cat "$WORK/err"
}

check "no display" XDG_RUNTIME_DIR="$WORK"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 \
  XDG_RUNTIME_DIR="$WORK" timeout 60 "$BUILD/tile9" 2>"$WORK/err"
grep -qxF "tile9: ウィンドウを開けません: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)" "$WORK/err" ||
  { cat "$WORK/err"; fail "the Japanese line without a display"; }
check "no display"
# A bad TILE9_SCALE, read before the window, is refused in the terminal's language.
for case in "LANGUAGE=en|TILE9_SCALE takes a whole number from 1 to 8; ignored" \
  "LANG=de_DE.UTF-8|TILE9_SCALE nimmt eine ganze Zahl von 1 bis 8; nicht beachtet" \
  "LANG=ja_JP.UTF-8|TILE9_SCALE は 1 から 8 までの整数です。使いません"; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
    "${case%%|*}" TILE9_SCALE=9 XDG_RUNTIME_DIR="$WORK" timeout 60 "$BUILD/tile9" 2>"$WORK/err"
  [ "$(head -n1 "$WORK/err")" = "tile9: ${case#*|}" ] ||
    { cat "$WORK/err"; fail "${case%%|*}: the refusal of TILE9_SCALE=9"; }
done
# In the C locale the screens would be Japanese, the terminal's line is English.
check "no display" LANGUAGE= LANG=C
check "the display does not answer (DISPLAY=:$dead)" DISPLAY=":$dead"
check "no display" SDL_VIDEODRIVER=
check "the display does not answer (DISPLAY=:$dead)" DISPLAY=":$dead" SDL_VIDEODRIVER=
check "the display does not answer (DISPLAY=:$dead)" DISPLAY=":$dead" SDL_VIDEODRIVER=x11
check "SDL has no video driver 'nosuch' (SDL_VIDEODRIVER)" DISPLAY=":$dead" SDL_VIDEODRIVER=nosuch
# A driver the user named is blamed for its own kind of display only.
check "no Wayland display (WAYLAND_DISPLAY is not set, and SDL_VIDEODRIVER=wayland)" \
  DISPLAY=":$dead" SDL_VIDEODRIVER=wayland XDG_RUNTIME_DIR="$WORK"
check "the display does not answer (WAYLAND_DISPLAY=wayland-nosuch)" \
  DISPLAY=":$dead" WAYLAND_DISPLAY=wayland-nosuch SDL_VIDEODRIVER=wayland XDG_RUNTIME_DIR="$WORK"
# Without XDG_RUNTIME_DIR (a login without a desktop session) there can be no Wayland display
# unless WAYLAND_DISPLAY is a full path: still one line.
check "no Wayland display (WAYLAND_DISPLAY is not set, and SDL_VIDEODRIVER=wayland)" \
  DISPLAY=":$dead" SDL_VIDEODRIVER=wayland
check "no Wayland display (XDG_RUNTIME_DIR is not set, and WAYLAND_DISPLAY=wayland-0 is not a full path)" \
  SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=wayland-0
check "the display does not answer (WAYLAND_DISPLAY=$WORK/wayland-nosuch)" \
  SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$WORK/wayland-nosuch"
check "no X display (DISPLAY is not set, and SDL_VIDEODRIVER=x11)" \
  WAYLAND_DISPLAY=wayland-nosuch SDL_VIDEODRIVER=x11 XDG_RUNTIME_DIR="$WORK"
