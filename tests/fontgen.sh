#!/usr/bin/env bash
# The build's font converter writes its two files whole or not at all: a write that fails (a
# size limit standing for a full disk) says so in one line, exit code 1, and leaves the files of
# the run before and no temporary file.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-fontgen.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

font() { sed -n "s/^$1:FILEPATH=//p" "$BUILD/CMakeCache.txt"; }
run() {
  "$BUILD/tools/tile9-fontgen" "$BUILD/generated/kanji.bdf" "$BUILD/generated/roman.bdf" \
    "$(font TILE9_FONT_HEX)" "$(font TILE9_FONT_UNIFONT)" "$WORK/font_data.cpp" "$WORK/font_cells.txt"
}
echo before >"$WORK/font_data.cpp"
echo before >"$WORK/font_cells.txt"
# Room for the table of cells (58 KB) but not for the glyphs (1.9 MB); standard error through a
# pipe, which the size limit does not touch.
{ (ulimit -f 100; run) 2>&1 >/dev/null; echo $? >"$WORK/status"; } | cat >"$WORK/err"
status=$(cat "$WORK/status")
[ "$status" -eq 1 ] || { cat "$WORK/err" >&2; fail "a failed write: exit code $status, not 1"; }
grep -qF "tile9-fontgen: cannot write $WORK/font_data.cpp" "$WORK/err" && [ "$(wc -l <"$WORK/err")" -eq 1 ] ||
  { cat "$WORK/err" >&2; fail "a failed write: not said in one line"; }
for f in font_data.cpp font_cells.txt; do
  [ "$(cat "$WORK/$f")" = before ] || fail "a failed write changed $f"
done
ls "$WORK" | grep -q '\.tmp' && fail "a failed write left a temporary file"

run >/dev/null 2>"$WORK/err" || { cat "$WORK/err" >&2; fail "the font not made"; }
cmp -s "$WORK/font_cells.txt" "$BUILD/generated/font_cells.txt" || fail "the table of cells differs from the build's"
ls "$WORK" | grep -q '\.tmp' && fail "a temporary file left"
echo "ok"
