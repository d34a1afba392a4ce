#!/usr/bin/env bash
# The race game in the window under Xvfb, played with real keys, shows what the headless
# harness shows: its board with the start prompt after GRPH+8, ESC there starting the race,
# ESC at the question bringing the end box, GRPH+A back to the menu. (The problem in between
# comes from the clock, so it is not compared.)
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool import compare convert

replay "shot menu
grph 8
wait 3.5
shot prompt
key Esc
wait 0.5
key Esc
wait 1
shot box
grph A
wait 1
shot back"
for shot in menu prompt box back; do expect_shot $shot 1; done

start_xvfb
start_tile9 1
wait_for_picture menu
xdotool key alt+8
wait_for_picture prompt
# Two ESCs at once: the first starts the race, the second, waiting in the key buffer, leaves it
# at its first question.
xdotool key --delay 40 Escape Escape
wait_for_picture box
xdotool key alt+a
wait_for_picture back
kill "$TILE9_PID"
wait_tile9_end
[ "$TILE9_STATUS" -eq 0 ] || fail "tile9 ended with $TILE9_STATUS on SIGTERM"
echo "the race game in the window matches the harness"
