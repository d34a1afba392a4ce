#!/usr/bin/env bash
# The start (scripts/run.sh) keeps the build quiet when it works, and when it fails shows what
# the build said (the compiler's errors, which ninja prints on standard output) and exits
# non-zero: never a silent failure. Run in a scratch tree with stand-ins for the package
# installer and for cmake, so nothing is installed or built.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-run-start.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/tree/scripts" "$WORK/bin"
cp "$SOURCE/scripts/run.sh" "$WORK/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$WORK/tree/scripts/install-deps.sh"
# cmake: configures silently; builds by printing a progress line and, with BUILD_FAILS set,
# a compiler error on standard output as ninja does, and then the program the start runs.
cat >"$WORK/bin/cmake" <<'STUB'
#!/bin/sh
[ "$1" = "--build" ] || exit 0
echo "[1/2] Building CXX object main.cpp.o"
if [ -n "${BUILD_FAILS:-}" ]; then
  echo "FAILED: main.cpp.o"
  echo "main.cpp:1:1: error: the compiler's own message"
  exit 1
fi
printf '#!/bin/sh\necho the window\n' >build-run/tile9
chmod +x build-run/tile9
STUB
chmod +x "$WORK/bin/cmake"
mkdir -p "$WORK/tree/build-run"

# [BUILD_FAILS, exit code 0?, text on stdout, text on stderr, text that must not show]
while IFS='|' read -r fails ok out err hidden; do
  BUILD_FAILS=$fails PATH="$WORK/bin:$PATH" bash "$WORK/tree/scripts/run.sh" \
    >"$WORK/out" 2>"$WORK/err"
  status=$?
  if [ "$ok" = yes ]; then
    [ "$status" -eq 0 ] || { cat "$WORK/err"; fail "BUILD_FAILS='$fails': exit code $status"; }
  else
    [ "$status" -ne 0 ] || fail "BUILD_FAILS='$fails': a failed build exits 0"
  fi
  [ -z "$out" ] || grep -qF "$out" "$WORK/out" || { cat "$WORK/out"; fail "stdout lacks '$out'"; }
  [ -z "$err" ] || grep -qF "$err" "$WORK/err" || { cat "$WORK/err"; fail "stderr lacks '$err'"; }
  ! grep -qF "$hidden" "$WORK/out" "$WORK/err" || fail "BUILD_FAILS='$fails': '$hidden' shown"
done <<'CASES'
|yes|the window||Building CXX
1|no||error: the compiler's own message|the window
CASES
echo "the start is quiet when the build works and shows the build's errors when it fails"
