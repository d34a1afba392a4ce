#!/usr/bin/env bash
# At the menu the program sleeps: over 10 idle seconds it uses at most 5% of one core (its
# budget is 2%; the bound is generous for a busy CI machine).
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool
start_xvfb
start_tile9 1
sleep 2  # start-up and the first picture are not idle time

ticks() { awk '{ print $14 + $15 }' "/proc/$TILE9_PID/stat"; }  # utime + stime
before=$(ticks)
start=$(date +%s.%N)
sleep 10
after=$(ticks)
end=$(date +%s.%N)
kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended while idle"
share=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
  'BEGIN { printf "%.2f", 100 * t / hz / (e - s) }')
echo "CPU share idle at the menu: $share% of one core"
awk -v share="$share" 'BEGIN { exit !(share <= 5) }' || fail "idle CPU share $share% is above 5%"
