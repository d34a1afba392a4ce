#!/usr/bin/env bash
# The sound through SDL's audio path, recorded with its disk driver: after a drill's right
# answer the two fanfares sound as eight beeps in order, each a whole 0.04 s square wave near
# 2 kHz, none cut off by the next, each apart from the next by a pause that is heard.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need Xvfb xdotool od
start_xvfb
start_tile9 1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw"

# GRPH+2 starts the 9-2 drill; Return at its question starts the take-away, then the fanfares.
xdotool key alt+2
sleep 3
xdotool key Return

# Sound segments of the recording (16-bit mono at 48 kHz): "start length rising-edges" in
# samples, a segment ending after 5 ms of silence.
segments() {
  od -An -v -td2 -w2 "$WORK/sound.raw" | awk '
    { v = $1 + 0
      if (v != 0) { if (!on) { on = 1; start = NR; rises = 0 } last = NR
                    if (prev < 0 && v > 0) rises++ }
      else if (on && NR - last >= 240) { print start, last - start + 1, rises; on = 0 }
      prev = v }'
}

deadline=$((SECONDS + 90))
until [ -s "$WORK/sound.raw" ] && [ "$(segments | wc -l)" -ge 8 ]; do
  kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended"
  [ $SECONDS -lt $deadline ] || { segments >&2; fail "fewer than 8 beeps after the right answer"; }
  sleep 1
done
segments | head -n 8 | awk '
  { if ($2 != 1920) { print "beep " NR ": " $2 " samples, not 1920 (0.04 s)"; bad = 1 }
    if ($3 < 77 || $3 > 80) { print "beep " NR ": " $3 " cycles in 0.04 s, not about 80"; bad = 1 }
    if (NR > 1 && $1 - end < 1440) { print "beep " NR ": " $1 - end " samples after the last"; bad = 1 }
    end = $1 + $2 }
  END { exit bad }' >&2 || fail "the beeps are not what they should be"
echo "eight whole 2 kHz beeps, in order, each pause heard"
