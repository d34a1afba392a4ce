#!/usr/bin/env bash
# F11 under an X server without a window manager, where nobody carries out a full-screen
# request and the window keeps its size: the picture is still laid out for the window as it
# really is (here 1x, whole and in place, not cropped), clicks land on the cells they are over,
# and a second F11 leaves it as it was.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool import compare convert

SETTINGS_ROW=17 SETTINGS_COL=40
replay "shot menu
click $SETTINGS_ROW $SETTINGS_COL
wait 1
shot settings"
for shot in menu settings; do expect_shot $shot 1; done

start_xvfb
start_tile9 1
wait_for_picture menu
xdotool key F11
sleep 0.5
wait_for_picture menu
xdotool mousemove --window "$WID" $(((SETTINGS_COL - 1) * 8 + 4)) $(((SETTINGS_ROW - 1) * 16 + 8)) click 1
wait_for_picture settings
xdotool key F11
sleep 0.5
wait_for_picture settings
echo "full screen without a window manager: laid out for the window's own size"
