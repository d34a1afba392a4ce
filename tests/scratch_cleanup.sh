#!/usr/bin/env bash
# The end-to-end tests leave no replay folders behind when they pass: run a few of them with a
# private temporary directory and look at what is left in it.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-scratch.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

TEST_TMPDIR="$WORK/" "$BUILD/tile9-tests" \
  --gtest_filter='ReplayOutputs.*:ReplayCommandLine.*:ExerciseSwitch.*:PngWriter.*:Monkey.*' >"$WORK/out.txt" 2>&1 ||
  { cat "$WORK/out.txt"; echo "FAIL: the tests themselves failed"; exit 1; }
grep -q "PASSED" "$WORK/out.txt" || { cat "$WORK/out.txt"; echo "FAIL: no test ran"; exit 1; }
left=$(find "$WORK" -mindepth 1 ! -name out.txt ! -name tile9-replay)
[ -z "$left" ] || { echo "FAIL: left behind:"; echo "$left"; exit 1; }
echo "nothing left behind"
