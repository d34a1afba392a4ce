#!/usr/bin/env bash
# At the menu and at a drill's Return prompt the program sleeps: its sound device closes once
# quiet, SDL's audio thread with it, and over 10 idle seconds it is one thread, hardly wakes
# and uses at most 5% of one core (its budget is 0.3%; the bound is generous for a busy CI
# machine).
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool
start_xvfb
start_tile9 1
sleep 2  # start-up and the first picture are not idle time

# Waits until the program has no thread of SDL's audio (named SDLAudio..., SDLHotplug...).
audio_closed() {
  local deadline=$((SECONDS + 60))
  while grep -qs '^SDL' /proc/"$TILE9_PID"/task/*/comm; do
    kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended $1"
    [ $SECONDS -lt $deadline ] ||
      fail "SDL's audio threads still run $1: $(cat /proc/"$TILE9_PID"/task/*/comm | paste -sd' ')"
    sleep 0.2
  done
}
ticks() { awk '{ print $14 + $15 }' "/proc/$TILE9_PID/stat"; }  # utime + stime
# Context switches of all the program's threads: each wakeup of a thread that sleeps is one.
switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' /proc/"$TILE9_PID"/task/*/status; }
# The CPU share over 10 idle seconds, checked against the bound, and the wakeups meanwhile,
# none but what the X server may send (a program that looks at its sound device every 50 ms
# would wake 200 times); $1 names the place.
idle_share() {
  local before after start end share woke
  before=$(ticks)
  woke=$(switches)
  start=$(date +%s.%N)
  sleep 10
  after=$(ticks)
  woke=$(($(switches) - woke))
  end=$(date +%s.%N)
  echo "wakeups idle $1: $woke in 10 s"
  [ "$woke" -le 20 ] || fail "the program woke $woke times in 10 idle s $1"
  kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended while idle $1"
  # At rest the program is its own thread alone: no audio thread, no record's sync thread.
  local threads
  threads=$(ls /proc/"$TILE9_PID"/task | wc -l)
  [ "$threads" -eq 1 ] ||
    fail "$threads threads idle $1: $(cat /proc/"$TILE9_PID"/task/*/comm | paste -sd' ')"
  share=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$start" -v e="$end" \
    'BEGIN { printf "%.2f", 100 * t / hz / (e - s) }')
  echo "CPU share idle $1: $share% of one core"
  awk -v share="$share" 'BEGIN { exit !(share <= 5) }' || fail "idle CPU share $1 $share% is above 5%"
}
audio_closed "at the menu"
idle_share "at the menu"
# A drill polls the keyboard at its Return prompt: it sleeps there too.
xdotool key alt+2
sleep 3  # the calibration and the first question
audio_closed "at a drill's Return prompt"
idle_share "at a drill's Return prompt"
