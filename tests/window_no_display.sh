#!/usr/bin/env bash
# Without a display the program says so in one line on stderr and exits with code 1.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK" \
  timeout 60 "$BUILD/tile9" >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" -eq 1 ] || fail "exit code $status, not 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || { cat "$WORK/err"; fail "not exactly one line on stderr"; }
grep -q '^tile9: cannot open a window' "$WORK/err" || { cat "$WORK/err"; fail "unclear message"; }
[ ! -s "$WORK/out" ] || fail "output on stdout"
cat "$WORK/err"
