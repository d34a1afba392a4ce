#!/usr/bin/env bash
# The harness on a full disk: a write that fails (the event log grown past the room, a state, a
# shot) stops the run with one line naming the file and the script line, exit code 2, and leaves
# no half-written file. Two ways to fill the disk: a 1 MB tmpfs (where this test may mount one,
# as root) and a limit on the size of a file (ulimit -f, which works anywhere).
set -uo pipefail
BUILD=$(cd "$1" && pwd)
REPLAY_BIN=$BUILD/tile9-replay
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-full-disk.XXXXXX")
MOUNTED=""
cleanup() {
  [ -n "$MOUNTED" ] && umount "$MOUNTED"
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Scripts: the 16 keys the buffer holds, then 60,000 keys that are dropped, each another than the
# one before it, so each is a line of the log (2 MB); a state; a shot.
fill='type aaaaaaaaaaaaaaaa'
{ echo "wait 1"; echo "$fill"; printf 'type '; head -c 60000 /dev/zero | tr '\0' x | sed 's/xx/xy/g'
  echo; echo "wait 1"; } >"$WORK/log-script"
printf 'wait 1\nstate a\n' >"$WORK/state-script"
printf 'wait 1\nshot s\n' >"$WORK/shot-script"

# Runs a script into $out with a command before it ($1); then checks the exit code, the one line
# naming the file and the line, and that no file of the given names (nor a temporary) is left.
check() {  # way, prefix command, script, expected message start, reason, names that must not exist
  local way=$1 prefix=$2 script=$3 want=$4 reason=$5
  shift 5
  rm -rf "$out" && mkdir -p "$out"
  # Standard error through a pipe, which the size limit does not touch.
  { bash -c "$prefix"' exec "$@"' run "$REPLAY_BIN" "$WORK/$script" --out "$out" 2>&1 >/dev/null
    echo $? >"$WORK/status"; } | cat >"$WORK/stderr"
  local status
  status=$(cat "$WORK/status")
  [ "$status" -eq 2 ] || { cat "$WORK/stderr"; fail "$way, $script: exit code $status, not 2"; }
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || { cat "$WORK/stderr"; fail "$way, $script: not one line"; }
  grep -qF "tile9-replay: $want" "$WORK/stderr" && grep -qF "$reason" "$WORK/stderr" ||
    { cat "$WORK/stderr"; fail "$way, $script: not the message '$want ... $reason'"; }
  for name in "$@"; do
    [ ! -e "$out/$name" ] || fail "$way, $script: $name left behind"
  done
  [ -z "$(find "$out" -name '.*.part')" ] || fail "$way, $script: a temporary file left behind"
  echo "$way: $(cat "$WORK/stderr")"
}

# A limit on the size of a file: writing past it fails with EFBIG (the signal it would send is
# ignored, as a program that checks its writes wants).
out=$WORK/limited
check "file size limit" "ulimit -f 512; trap '' XFSZ;" log-script \
  "line 3: cannot write $out/log.txt" "File too large" log.txt
check "file size limit" "ulimit -f 0; trap '' XFSZ;" state-script \
  "line 2: cannot write $out/a.json" "File too large" a.json
check "file size limit" "ulimit -f 100; trap '' XFSZ;" shot-script \
  "line 2: cannot write the shot $out/s.{png,gfx,txt}: $out/s.gfx" "File too large" s.png s.gfx s.txt

# A 1 MB file system, where it can be mounted.
small=$WORK/small
mkdir -p "$small"
if ! mount -t tmpfs -o size=1m,nr_inodes=1000 tile9-test "$small" 2>/dev/null; then
  echo "1 MB tmpfs: cannot be mounted here (needs root), left out"
  exit 0
fi
MOUNTED=$small
out=$small/out
check "1 MB tmpfs" "" log-script "line 3: cannot write $out/log.txt" "No space left" log.txt
# Full before the run starts: the empty log is made, the first byte of a state or shot is not.
head -c 2000000 /dev/zero >"$small/filler" 2>/dev/null
check "full 1 MB tmpfs" "" state-script "line 2: cannot write $out/a.json" "No space left" a.json
check "full 1 MB tmpfs" "" shot-script \
  "line 2: cannot write the shot $out/s.{png,gfx,txt}: $out/s.png" "No space left" s.png s.gfx s.txt
