#!/usr/bin/env bash
# Makes the README's pictures with the headless harness: docs/menu.png (the main menu),
# docs/drill-question.png (a 9-2 type question, waiting for Return), docs/drill-answer.png
# (the same question answered, with the praise ring), docs/explanation.png (the sixth
# explanation page with its worked example), docs/complement-hint.png (the complement
# exercise with numbers after a wrong key: its hint with tiles), docs/race.png (a race game
# in progress), docs/game-board.png (the falling-tile game, a bar in mid-fall after three right
# landings) and docs/fireworks.png (the first firework show after the sixteenth). The games are
# played in a closed loop over the harness's standard input. The clock is fixed, so the
# pictures come out the same on every run. Each is made in Japanese, the program's own
# language, and in English: docs/NAME.png and docs/NAME-en.png.
# Usage: scripts/make-readme-shots.sh [BUILD_DIR] (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ -z "${TILE9_SHOTS_SUFFIX+set}" ]; then
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 TILE9_SHOTS_SUFFIX= bash "$0" "$@"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 TILE9_SHOTS_SUFFIX=-en bash "$0" "$@"
  exit
fi
x=$TILE9_SHOTS_SUFFIX

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILE9_WINDOW=OFF >/dev/null
fi
cmake --build "$build" --target tile9-replay >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cat >"$out/script.txt" <<'SCRIPT'
wait 0.5
shot menu
# GRPH+2 starts the 9-2 type drill; its first question is up after the one-second calibration.
grph 2
wait 2
shot question
# Return: the tiles slide out (7.5 s), the answer is drawn, beeps, ring, beeps, 5 s pause.
key Return
wait 11
shot answer
# ESC back to the menu; GRPH+P opens the explanation pages; five keys lead to page 6, whose
# worked example is complete after its three pauses.
key Esc
wait 0.5
grph P
wait 0.5
type 12345
wait 12
shot explanation
quit
SCRIPT
"$build/tile9-replay" "$out/script.txt" --out "$out" --clock 10:00:00

cat >"$out/complement.txt" <<'SCRIPT'
wait 0.5
# GRPH+1 opens the complement menu Hiki5, GRPH+2 there starts the exercise with numbers.
grph 1
wait 0.5
grph 2
wait 2
# A wrong key: the low tone, the row of five for a second, then the friend's tiles slide away.
key Space
wait 3.75
shot hint
quit
SCRIPT
"$build/tile9-replay" "$out/complement.txt" --out "$out/complement" --clock 10:00:00

# Each line sent to a harness reading standard input is answered with one line, "ok" or the
# state object.
answer=""
send() {
  echo "$1" >&"${REPLAY[1]}"
  read -r answer <&"${REPLAY[0]}"
}
# A whole number of the last state, e.g. field FallStep.
field() {
  [[ $answer =~ \"$1\":(-?[0-9]+) ]] || { echo "no $1 in: $answer" >&2; exit 1; }
  echo "${BASH_REMATCH[1]}"
}

# The race game: the player reads the child's problem from `state -` and types the answer.
mkdir -p "$out/race"
coproc REPLAY { "$build/tile9-replay" - --out "$out/race" --clock 10:00:00; }
send "wait 0.5"
# GRPH+8 starts the race; after the calibration and the title's 2 s any key starts the game.
send "grph 8"
send "wait 3.5"
send "key Space"
# Twelve right answers, one every 4.1 s (the answer, the fanfare, a 3 s pause, the next problem).
for _ in $(seq 12); do
  send "wait 0.5"
  send "state -"
  send "key $(( $(field ChildMinuend) - $(field ChildSubtrahend) ))"
  send "wait 3.6"
done
# The thirteenth problem is up; the computer, two cells a step every 8 s, is behind.
send "wait 0.5"
send "shot race"
send "quit"
wait "$REPLAY_PID" || true

# The falling-tile game, every bar steered onto its friend.
mkdir -p "$out/game"
coproc REPLAY { "$build/tile9-replay" - --out "$out/game" --clock 10:00:00; }
send "grph 7"
send "wait 4"
send "key Space"
board=""
while :; do
  send "wait 0.05"
  send "state -"
  [[ $answer == *'"exercise":"FallingTileGame"'* ]] || { echo "the game ended early" >&2; exit 1; }
  step=$(field FallStep)
  column=$(field BarColumn)
  friend=$(field FriendColumn)
  hits=$(field Hits)
  if [ -z "$board" ] && [ "$hits" -eq 3 ] && [ "$step" -ge 22 ]; then
    send "shot board"
    board=done
  fi
  # The sixteenth bar erased: the fireworks have begun.
  if [ "$hits" -eq 16 ] && [ "$step" -eq 0 ]; then
    send "wait 0.7"
    send "shot fireworks"
    break
  fi
  if [ "$step" -ge 1 ] && [ "$step" -lt 33 ]; then
    while [ "$column" -gt "$friend" ]; do send "key Left"; column=$((column - 1)); done
    while [ "$column" -lt "$friend" ]; do send "key Right"; column=$((column + 1)); done
  fi
done
send "quit"
wait "$REPLAY_PID" || true

mkdir -p docs
cp "$out/menu.png" docs/menu$x.png
cp "$out/question.png" docs/drill-question$x.png
cp "$out/answer.png" docs/drill-answer$x.png
cp "$out/explanation.png" docs/explanation$x.png
cp "$out/complement/hint.png" docs/complement-hint$x.png
cp "$out/race/race.png" docs/race$x.png
cp "$out/game/board.png" docs/game-board$x.png
cp "$out/game/fireworks.png" docs/fireworks$x.png
echo "wrote docs/menu$x.png, docs/drill-question$x.png, docs/drill-answer$x.png," \
  "docs/explanation$x.png, docs/complement-hint$x.png, docs/race$x.png, docs/game-board$x.png" \
  "and docs/fireworks$x.png"
