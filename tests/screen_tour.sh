#!/usr/bin/env bash
# A tour of every screen through the headless harness, in Japanese and in English: the menus,
# each drill asked and answered, both complement exercises (with the hint after a wrong key),
# the falling-tile game played to its fireworks, the race, its message box, every explanation
# page and the speed form, with a shot and a state at each and the platform's log. Every file
# the harness writes must be byte for byte what tests/screen_tour.sha256 lists, on every
# architecture the program is built for (scripts/cross.sh runs this test under qemu).
#
#   bash tests/screen_tour.sh BUILD            compare with tests/screen_tour.sha256
#   bash tests/screen_tour.sh BUILD --print    print the sums instead (to make that file anew)
set -uo pipefail
BUILD=$(cd "$1" && pwd)
EXPECTED="$(dirname "$0")/screen_tour.sha256"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-tour.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

{
  printf 'wait 1\nshot menu\nstate menu\n'
  # Each drill: its first question, then the same answered (the tiles slide, the answer, the
  # praise), then back to the menu.
  for k in 2 3 4 5 6; do
    printf 'grph %s\nwait 2\nshot drill%s-question\nstate drill%s\n' "$k" "$k" "$k"
    printf 'key Return\nwait 11\nshot drill%s-answer\nkey Esc\nwait 1\n' "$k"
  done
  # The complement menu, the exercise with tiles, the one with numbers and its hint.
  printf 'grph 1\nwait 1\nshot complement-menu\n'
  printf 'grph 1\nwait 3\nshot tiles\nstate tiles\nkey Return\nwait 4\nshot tiles-answer\nkey Esc\nwait 1\n'
  printf 'grph 2\nwait 2\nshot numbers\nkey Space\nwait 3.75\nshot numbers-hint\nkey Esc\nwait 1\n'
  printf 'grph 3\nwait 1\n'
  # The race: its title, a problem, then ESC and its message box.
  printf 'grph 8\nwait 2\nshot race-title\nwait 1.5\nkey Space\nwait 4\nshot race\nstate race\n'
  printf 'key Esc\nwait 4\nshot race-box\nstate race-box\ngrph A\nwait 3\n'
  # Every explanation page.
  printf 'grph P\nwait 1\nshot page1\n'
  for page in $(seq 2 12); do printf 'key Return\nwait 12\nshot page%s\n' "$page"; done
  printf 'wait 5\nshot after-pages\n'
  # The speed form, typed into.
  printf 'grph S\nwait 1\nshot speed\ngrph 1\ngrph 2\nkey Tab\nkey Tab\nkey Tab\ntype abc\nwait 1\n'
  printf 'shot speed-typed\nstate speed\ngrph 3\nwait 1\nshot back\ngrph E\nwait 1\n'
} >"$WORK/tour.txt"

# The falling-tile game in a closed loop: every bar steered onto its friend until the
# sixteenth is erased and the fireworks begin.
answer=""
send() {
  echo "$1" >&"${REPLAY[1]}" || fail "the harness stopped at: $1"
  read -r answer <&"${REPLAY[0]}" || fail "no answer to: $1"
}
field() {
  [[ $answer =~ \"$1\":(-?[0-9]+) ]] || fail "no $1 in: $answer"
  echo "${BASH_REMATCH[1]}"
}
fall_game() {  # output folder
  coproc REPLAY { "${lang_env[@]}" "$BUILD/tile9-replay" - --out "$1" --clock 10:00:00 2>"$1.err"; }
  send "grph 7"
  send "wait 4"
  send "shot fall-title"
  send "key Space"
  local shots=0
  while :; do
    send "wait 0.05"
    send "state -"
    [[ $answer == *'"exercise":"FallingTileGame"'* ]] || fail "the game ended early"
    local step column friend hits
    step=$(field FallStep)
    column=$(field BarColumn)
    friend=$(field FriendColumn)
    hits=$(field Hits)
    if [ "$step" -eq 20 ] && [ $((hits % 5)) -eq 3 ]; then
      send "shot board-$hits"
      shots=$((shots + 1))
    fi
    if [ "$hits" -eq 16 ] && [ "$step" -eq 0 ]; then
      for t in 1 2 3; do send "wait 0.7"; send "shot fireworks-$t"; done
      break
    fi
    if [ "$step" -ge 1 ] && [ "$step" -lt 33 ]; then
      while [ "$column" -gt "$friend" ]; do send "key Left"; column=$((column - 1)); done
      while [ "$column" -lt "$friend" ]; do send "key Right"; column=$((column + 1)); done
    fi
  done
  send "quit"
  wait "$REPLAY_PID" || fail "the harness failed in the falling-tile game: $(cat "$1.err")"
  [ "$shots" -gt 0 ] || fail "no shot of the board"
  rm -f "$1.err"
}

for lang in ja:C.UTF-8 en:en_US.UTF-8; do
  name=${lang%%:*}
  lang_env=(env LANGUAGE= LC_ALL= LC_MESSAGES= "LANG=${lang#*:}")
  "${lang_env[@]}" "$BUILD/tile9-replay" "$WORK/tour.txt" --out "$WORK/out/$name/tour" --clock 10:00:00 \
    2>"$WORK/errors.txt" || fail "$name: the harness failed: $(cat "$WORK/errors.txt")"
  [ ! -s "$WORK/errors.txt" ] || fail "$name: the harness printed errors: $(cat "$WORK/errors.txt")"
  mkdir -p "$WORK/out/$name/fall"
  fall_game "$WORK/out/$name/fall"
done

(cd "$WORK/out" && find . -type f | LC_ALL=C sort | xargs sha256sum) >"$WORK/sums"
count=$(wc -l <"$WORK/sums")
[ "$count" -gt 100 ] || fail "the tour wrote only $count files"
if [ "${2:-}" = "--print" ]; then
  cat "$WORK/sums"
  exit 0
fi
if ! diff -u "$EXPECTED" "$WORK/sums" >"$WORK/diff"; then
  grep '^[-+][0-9a-f]' "$WORK/diff" | head -40 >&2
  fail "the tour's files differ from $EXPECTED (- expected, + written here): if a change of" \
    "the English texts or the screens is meant, make the file anew on amd64 with --print"
fi
echo "the tour's $count files are the expected ones"
