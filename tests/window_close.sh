#!/usr/bin/env bash
# Closing the window ends the program at once with exit code 0, wherever it is: at the menu,
# in a drill's busy calibration, at a drill's question, in the speed form.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool c++
c++ -O1 -o "$WORK/wm_close" "$TESTS/window_tools/wm_close.cpp" -lX11 2>"$WORK/cc.log" ||
  { cat "$WORK/cc.log"; fail "cannot build the X11 close helper: scripts/install-deps.sh brings libx11-dev"; }

start_xvfb
# Each case: keys to press (none: the menu), seconds to let them act, then the close box.
cases=("" "alt+2" "alt+2" "alt+s alt+1")
settle=(1 0.3 3 1)
for i in "${!cases[@]}"; do
  start_tile9 1
  sleep 1
  # shellcheck disable=SC2086
  [ -n "${cases[$i]}" ] && xdotool key --delay 50 ${cases[$i]}
  sleep "${settle[$i]}"
  kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended before it was closed (case '${cases[$i]}')"
  "$WORK/wm_close" "$WID" || fail "cannot send the close request"
  wait_tile9_end
  [ "$TILE9_STATUS" -eq 0 ] || fail "closed after '${cases[$i]}', tile9 exited with $TILE9_STATUS"
  grep -q . "$WORK/tile9.err" && grep -v "running without sound" "$WORK/tile9.err" | grep -q . &&
    fail "closed after '${cases[$i]}', tile9 wrote to stderr"
done
echo "closing the window ends the program cleanly"
