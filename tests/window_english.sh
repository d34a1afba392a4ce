#!/usr/bin/env bash
# The window in English: with an English locale (not installed on the machine, as gettext
# programs allow) its title and its menu are English, pixel for pixel the English harness's;
# with a Japanese one, the Japanese, and so with the C locale, where the terminal's lines are
# English: also the line without a sound device, said while the program runs.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool import compare convert

start_xvfb
# LANG | the window's title | the start of the line without a sound device
cases=(
  "en_US.UTF-8|Take Away with Tiles|tile9: no sound device ("
  "ja_JP.UTF-8|タイルで　ひきざん|tile9: 音を出す装置がありません（"
  "C|タイルで　ひきざん|tile9: no sound device ("
)
for case in "${cases[@]}"; do
  IFS='|' read -r lang title no_sound <<<"$case"
  LANG=$lang replay "wait 1
shot menu"
  expect_shot menu 1
  start_tile9 1 LANG="$lang" SDL_AUDIODRIVER=nosuch
  wait_for_picture menu
  got=$(xdotool getwindowname "$WID")
  [ "$got" = "$title" ] || fail "LANG=$lang: the window's title is '$got', not '$title'"
  # The device opens after the first picture.
  deadline=$((SECONDS + 60))
  until grep -q . "$WORK/tile9.err" || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
  grep -qF "$no_sound" "$WORK/tile9.err" ||
    fail "LANG=$lang: the line without a sound device is not '$no_sound...': $(cat "$WORK/tile9.err")"
  kill "$TILE9_PID"
  wait "$TILE9_PID" 2>/dev/null
  TILE9_PID=""
done
echo "ok"
