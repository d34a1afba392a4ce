#!/usr/bin/env bash
# The program in its window under Xvfb, driven by real key and mouse events, shows pixel for
# pixel what the headless harness shows for the same input: at 1x and 2x, with 4:3 letterboxing.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool import compare convert

# Cell (row, col) centre in window pixels at scale $3 (square pixels).
cell_x() { echo $(( ($2 - 1) * 8 * $3 + 4 * $3 )); }
cell_y() { echo $(( ($1 - 1) * 16 * $3 + 8 * $3 )); }
click_cell() {  # row col scale
  xdotool mousemove --window "$WID" "$(cell_x "$1" "$2" "$3")" "$(cell_y "$1" "$2" "$3")" click 1
}

# Text positions on the forms: ComSH (main form), Text1 and ComMODORU (speed form).
SETTINGS="17 40"
TEXT_BOX="15 36"
BACK="16 17"

replay "shot menu
key Down
key Down
wait 1
shot focus
grph S
wait 1
shot speed
grph 2
grph 2
grph 2
grph 2
grph 2
grph 2
grph 1
wait 1
shot order
click $TEXT_BOX
type ab
grph x
key 1
key 2
key BackSpace
wait 1
shot typed
click $BACK
wait 1
shot back
click $SETTINGS
wait 1
shot settings"
for shot in menu focus speed order typed back settings; do expect_shot $shot 1; done

start_xvfb
start_tile9 1
wait_for_picture menu
xdotool key --delay 40 Down Down
wait_for_picture focus
xdotool key alt+s
wait_for_picture speed
# Sent in one burst, faster than the program takes them: they wait in the key buffer and are
# taken in order, none lost (six steps down to 0 s, then one up: 1 s; any other order gives 0).
xdotool key --delay 0 alt+2 alt+2 alt+2 alt+2 alt+2 alt+2 alt+1
wait_for_picture order
click_cell $TEXT_BOX 1
xdotool type --delay 40 ab
# GRPH+x, pressing no button, must not type an x as well; the keypad 1 types a 1.
xdotool key --delay 40 alt+x KP_1 2 BackSpace
wait_for_picture typed
click_cell $BACK 1
wait_for_picture back
# Resized to 900x580: 1x fills more than half of it, so the picture stays sharp at 1x in the
# middle, and a click still lands on the cell under the pointer.
boxed() {
  convert "$WORK/replay/$1.png" -background black -gravity center -extent "${3:-900x580}" \
    "$WORK/$2.want.png"
}
boxed back boxed
boxed settings boxed_settings
timeout 60 xdotool windowsize --sync "$WID" 900 580 || fail "cannot resize the window"
wait_for_picture boxed
# shellcheck disable=SC2086
xdotool mousemove --window "$WID" $((130 + $(cell_x $SETTINGS 1))) \
  $((90 + $(cell_y $SETTINGS 1))) click 1
wait_for_picture boxed_settings
# 1366x768, a small laptop's screen: 1x would fill a quarter of it, so the picture is the
# largest that fits, nearest-neighbour (1229x768); Shift+F12 gives exact pixels, 1x, and the
# choice outlives the window.
convert "$WORK/replay/settings.png" -filter point -resize 1229x768! -background black \
  -extent 1366x768-68+0 "$WORK/filled.want.png"
boxed settings exact 1366x768
timeout 60 xdotool windowmove --sync "$WID" 0 0 || fail "cannot move the window"
timeout 60 xdotool windowsize --sync "$WID" 1366 768 || fail "cannot resize the window"
wait_for_picture filled
xdotool key shift+F12
wait_for_picture exact
[ -e "$WORK/config/tile9/exact-pixels" ] || fail "the choice of exact pixels was not kept"
kill "$TILE9_PID"
wait_tile9_end
[ "$TILE9_STATUS" -eq 0 ] || fail "tile9 ended with $TILE9_STATUS on SIGTERM"

# 2x: the click lands on the same cell; F12 letterboxes the picture at 4:3 and back. Then a
# drill started with GRPH+2 and left with ESC at its question; its problem depends on the clock,
# so only its instruction lines at the top are compared.
replay "shot menu
click $SETTINGS
wait 1
shot settings
click $BACK
wait 1
shot back
grph 2
wait 3
shot drill
key Esc
wait 1
shot after"
for shot in menu settings back after; do expect_shot $shot 2; done
convert "$WORK/replay/drill.png" -crop 640x32+0+0 +repage -sample 1280x64! "$WORK/drill.want.png"

start_tile9 2
[ "$(xdotool getwindowgeometry "$WID" | grep -o '[0-9]*x[0-9]*$')" = "1280x800" ] ||
  fail "the 2x window is not 1280x800"
wait_for_picture menu
click_cell $SETTINGS 2
wait_for_picture settings
xdotool key F12
# 4:3 in 1280x800: a 1067x800 picture from x = 106, black bars at the sides.
pixel() { convert "$WORK/tall.png" -format "%[pixel:p{$1,$2}]" info:; }
deadline=$((SECONDS + 60))
until screenshot tall && [ "$(pixel 50 400)" = "srgb(0,0,0)" ] &&
      [ "$(pixel 1230 400)" = "srgb(0,0,0)" ] && [ "$(pixel 110 400)" != "srgb(0,0,0)" ]; do
  [ $SECONDS -lt $deadline ] || fail "F12 did not show the picture at 4:3"
  sleep 0.2
done
# The speed form's back button (row 16, column 17) on the stretched picture.
xdotool mousemove --window "$WID" $((106 + 132 * 1067 / 640)) $((248 * 2)) click 1
xdotool key F12
wait_for_picture back

xdotool key alt+2
deadline=$((SECONDS + 60))
for (( ; ; )); do
  if screenshot drill.full; then
    convert "$WORK/drill.full.png" -crop 1280x64+0+0 +repage "$WORK/drill.got.png"
    [ "$(compare -metric AE "$WORK/drill.want.png" "$WORK/drill.got.png" null: 2>&1)" = "0" ] && break
  fi
  [ $SECONDS -lt $deadline ] || fail "the drill's instruction lines did not appear"
  sleep 0.2
done
xdotool key Escape
wait_for_picture after
# The kept choice of exact pixels came back with the window: 1x in 1366x768. Shift+F12 again
# forgets it.
boxed after after_exact 1366x768
timeout 60 xdotool windowmove --sync "$WID" 0 0 || fail "cannot move the window"
timeout 60 xdotool windowsize --sync "$WID" 1366 768 || fail "cannot resize the window"
wait_for_picture after_exact
xdotool key shift+F12
deadline=$((SECONDS + 60))
while [ -e "$WORK/config/tile9/exact-pixels" ]; do
  [ $SECONDS -lt $deadline ] || fail "a second Shift+F12 did not forget the choice of exact pixels"
  sleep 0.2
done
echo "window screens match the harness at 1x and 2x"
