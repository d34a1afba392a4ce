#!/usr/bin/env bash
# The window in English: with an English locale (not installed on the machine, as gettext
# programs allow) its title and its menu are English, pixel for pixel the English harness's;
# with a Japanese one, the Japanese, and so with the C locale, where the terminal's lines are
# English.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool import compare convert

start_xvfb
# LANG | the window's title
cases=(
  "en_US.UTF-8|Take Away with Tiles"
  "ja_JP.UTF-8|タイルで　ひきざん"
  "C|タイルで　ひきざん"
)
for case in "${cases[@]}"; do
  lang=${case%%|*}
  title=${case#*|}
  LANG=$lang replay "wait 1
shot menu"
  expect_shot menu 1
  start_tile9 1 LANG="$lang"
  wait_for_picture menu
  got=$(xdotool getwindowname "$WID")
  [ "$got" = "$title" ] || fail "LANG=$lang: the window's title is '$got', not '$title'"
  kill "$TILE9_PID"
  wait "$TILE9_PID" 2>/dev/null
  TILE9_PID=""
done
echo "ok"
