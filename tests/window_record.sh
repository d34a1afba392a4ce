#!/usr/bin/env bash
# The window keeps the practice record in $XDG_DATA_HOME/tile9/record.jsonl: a run closed at
# the menu and a run killed inside an exercise both leave every event up to their end, one
# whole JSON object a line; tile9 --report, --export and --forget then work on that record. A
# window still open when its record is forgotten starts a new one; a window whose record is a
# link records nothing and says so in its title.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool c++
c++ -O1 -o "$WORK/wm_close" "$TESTS/window_tools/wm_close.cpp" -lX11 2>"$WORK/cc.log" ||
  { cat "$WORK/cc.log"; fail "cannot build the X11 close helper: scripts/install-deps.sh brings libx11-dev"; }
record=$WORK/data/tile9/record.jsonl
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache

# The events of the record, their names only, one a line.
events() { sed 's/.*"e":"\([a-z_]*\)".*/\1/' "$record"; }

start_xvfb
# The complement exercise with numbers: every digit 1 to 4 in turn, so that the first question
# gets its right answer; ESC, then back to the menu and the window closed there.
start_tile9 1
sleep 1
xdotool key --delay 100 alt+1 alt+2
sleep 3
for digit in 1 2 3 4; do
  xdotool key "$digit"
  sleep 2.5
done
xdotool key Escape
sleep 1
"$WORK/wm_close" "$WID" || fail "cannot send the close request"
wait_tile9_end
[ "$TILE9_STATUS" -eq 0 ] || fail "tile9 exited with $TILE9_STATUS"
[ -f "$record" ] || fail "no record at $record"
[ "$(events | head -n2 | tr '\n' ' ')" = "session_start enter " ] ||
  fail "the record does not start with session_start, enter: $(events | tr '\n' ' ')"
[ "$(events | tail -n2 | tr '\n' ' ')" = "leave session_end " ] ||
  fail "the record does not end with leave, session_end: $(events | tr '\n' ' ')"
# Keys typed during the praise after a right answer are the praise's, so not every digit is
# an answer; the harness's closed-loop test checks each answer exactly.
grep -q '"e":"complement_answer".*"right":true' "$record" || fail "no right answer recorded"
grep -vq '^{"t":"[0-9-]*T[0-9:.]*[+-][0-9:]*","e":"[a-z_]*".*}$' "$record" &&
  fail "a line of the record is not a whole event: $(grep -v '^{"t".*}$' "$record")"

# A run killed inside the exercise keeps what came before the kill.
lines_before=$(wc -l <"$record")
start_tile9 1
sleep 1
xdotool key --delay 100 alt+1 alt+2
sleep 3
xdotool key 1
sleep 1
kill -KILL "$TILE9_PID"
wait_tile9_end
[ "$(events | tail -n +$((lines_before + 1)) | head -n3 | tr '\n' ' ')" = "session_start enter complement_answer " ] ||
  fail "the killed run left: $(events | tail -n +$((lines_before + 1)) | tr '\n' ' ')"

# The report and the export of that record; forgetting asks first.
locale_env=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE)
"${locale_env[@]}" LANG=en_US.UTF-8 "$TILE9_BIN" --report "$WORK/report.html" || fail "tile9 --report FILE failed"
grep -q "Friends of 5" "$WORK/report.html" || fail "the report has no Friends of 5"
grep -q "<html lang=\"en\"" "$WORK/report.html" || fail "the report is not in English under LANG=en_US"
"${locale_env[@]}" LANG=ja_JP.UTF-8 "$TILE9_BIN" --report "$WORK/report-ja.html" && grep -q "練習の記録" "$WORK/report-ja.html" ||
  fail "no Japanese report under LANG=ja_JP"
# Without a file the report opens in the desktop's browser: here a stand-in for xdg-open that
# keeps the page it is given.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\ncp "$1" "%s/opened.html"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
"${locale_env[@]}" LANG=ja_JP.UTF-8 PATH="$WORK/bin:$PATH" "$TILE9_BIN" --report >/dev/null || fail "tile9 --report failed"
cmp -s "$WORK/opened.html" "$WORK/report-ja.html" || fail "the browser was not given the report"
ls "$XDG_CACHE_HOME"/tile9/reports/tile9-report-*.html >/dev/null 2>&1 ||
  fail "the opened report is not in the cache's folder"
"$TILE9_BIN" --export "$WORK/record.csv" || fail "tile9 --export failed"
[ "$(($(wc -l <"$WORK/record.csv") - 1))" -eq "$(wc -l <"$record")" ] ||
  fail "the CSV's rows are not the record's lines"
"$TILE9_BIN" --export "$WORK/no/such/folder/record.csv" 2>"$WORK/export.err"
status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$WORK/export.err")" -eq 1 ] ||
  fail "an export that cannot be written: exit $status, $(cat "$WORK/export.err")"
echo n | "$TILE9_BIN" --forget >"$WORK/forget.out" || fail "tile9 --forget (no) failed"
[ -f "$record" ] || fail "the record went although the answer was no"
echo y | "$TILE9_BIN" --forget >"$WORK/forget.out" || fail "tile9 --forget (yes) failed"
[ ! -e "$record" ] || fail "the record is still there after yes"
[ -z "$(ls -A "$XDG_CACHE_HOME/tile9/reports")" ] || fail "forget left the report pages"

# Forgotten while the window is open: its next event starts a new record.
start_tile9 1
sleep 1
echo y | "$TILE9_BIN" --forget >"$WORK/forget.out" || fail "tile9 --forget while open failed"
[ ! -e "$record" ] || fail "the record is still there after the forget"
xdotool key --delay 100 alt+1 alt+2
sleep 3
xdotool key Escape
sleep 1
"$WORK/wm_close" "$WID" || fail "cannot send the close request"
wait_tile9_end
[ "$(events | head -n1)" = "enter" ] || fail "no new record after the forget: $(events 2>&1 | tr '\n' ' ')"

# A link at the record's place: nothing is written through it, one line on stderr, and the
# title says that the record cannot be written; the program runs on. The line is in the
# terminal's language (Japanese here), the reason after it in English.
mkdir -p "$WORK/linked/tile9"
: >"$WORK/target.jsonl"
ln -s "$WORK/target.jsonl" "$WORK/linked/tile9/record.jsonl"
start_tile9 1 XDG_DATA_HOME="$WORK/linked" LANGUAGE= LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8
xdotool key --delay 100 alt+1 alt+2
sleep 2
title=$(xdotool getwindowname "$WID")
case $title in *"きろくを　かけません"*) ;; *) fail "the title does not say the record stopped: $title" ;; esac
kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended when its record was refused"
xdotool key Escape
sleep 1
"$WORK/wm_close" "$WID" || fail "cannot send the close request"
wait_tile9_end
[ ! -s "$WORK/target.jsonl" ] || fail "the window wrote through the link"
[ "$(wc -l <"$WORK/tile9.err")" -eq 1 ] && grep -q "^tile9: cannot open the practice record .*symbolic link.*。ここからは練習を記録しません$" "$WORK/tile9.err" ||
  fail "the refused link: $(cat "$WORK/tile9.err")"
echo "the window's record kept, reported, exported and forgotten, and a link refused"
