#!/usr/bin/env bash
# One whole run of the program, from start to the end button, with every exercise of both menus
# entered and left, and the speed form used. In the sanitizer build (scripts/sanitize.sh) this is
# the leak check of a full run: LeakSanitizer looks at the end and fails the harness on a leak.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-full-run.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A drill or complement exercise: started by GRPH+$1, one question answered, ESC (read at the
# next question's wait), the state taken while it runs as in-$2.
question() {
  printf 'grph %s\nwait 3\nstate in-%s\nkey Return\nkey Esc\nwait 30\n' "$1" "$2"
}
{
  echo "wait 1"
  for k in 2 3 4 5 6; do question "$k" "drill$k"; done
  echo "grph 1"                                  # Hiki5
  question 1 tiles
  printf 'grph 2\nwait 3\nstate in-numbers\ntype 9\nwait 8\nkey Esc\nwait 10\n'
  echo "grph 3"                                  # Hiki5 closed
  printf 'grph 7\nwait 5\nkey Space\nwait 3\nstate in-fall\nkey F5\nkey Left\nkey Esc\nwait 10\n'
  printf 'grph 8\nwait 5\nkey Space\nwait 4\nstate in-race\ntype 7\nkey Esc\nwait 4\nstate in-box\ngrph A\nwait 3\n'
  echo "grph P"
  echo "wait 1"
  echo "state in-pages"
  for page in $(seq 1 11); do printf 'key Return\nwait 5\n'; done
  printf 'grph S\ngrph 1\ngrph 2\nkey Tab\nkey Tab\nkey Tab\ntype abc\ngrph 3\nwait 1\n'
  echo "state at-end"
  echo "grph E"
  echo "wait 1"
} >"$WORK/script.txt"

"$BUILD/tile9-replay" "$WORK/script.txt" --out "$WORK/out" 2>"$WORK/errors.txt"
status=$?
[ "$status" -eq 0 ] || { cat "$WORK/errors.txt" >&2; fail "the harness exited with $status"; }
[ ! -s "$WORK/errors.txt" ] || { cat "$WORK/errors.txt" >&2; fail "the harness printed errors"; }

expect() {  # state name, then a piece of its JSON
  grep -qF "$2" "$WORK/out/$1.json" || { cat "$WORK/out/$1.json" >&2; fail "$1: not $2"; }
}
for k in 2 3 4 5 6; do expect "in-drill$k" '"exercise":"RunSubtractionDrill"'; done
expect in-tiles '"exercise":"ComplementWithTiles"'
expect in-numbers '"exercise":"ComplementWithNumbers"'
expect in-fall '"exercise":"FallingTileGame"'
expect in-race '"exercise":"RunRaceGame"'
expect in-box '"MsgBox"'
expect in-pages '"exercise":"ShowExplanationPages"'
expect at-end '"exercise":null'
expect at-end '"forms":["T_sum_1"]'
[ "$(tail -n1 "$WORK/out/log.txt" | cut -d' ' -f2-)" = "end" ] || fail "the run did not end at the end button"
echo "a full run entered every exercise and ended at the end button"
