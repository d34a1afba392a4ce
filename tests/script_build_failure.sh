#!/usr/bin/env bash
# The scripts that build quietly (the start, scripts/run.sh, and the benchmarks,
# scripts/bench.sh) show what the build said when it fails (the compiler's errors, which ninja
# prints on standard output) and exit non-zero: never a silent failure; the start stays quiet
# when the build works. Run in a scratch tree with stand-ins for the package installer and for
# cmake, so nothing is installed or built.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-build-failure.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$WORK/tree/scripts" "$WORK/tree/build-run" "$WORK/bin"
cp "$SOURCE/scripts/run.sh" "$SOURCE/scripts/bench.sh" "$WORK/tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$WORK/tree/scripts/install-deps.sh"
# cmake: configures silently; builds by printing a progress line and, with BUILD_FAILS set,
# a compiler error on standard output as ninja does, else the program the start runs.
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

# [script, BUILD_FAILS, exit code 0?, text on stdout, text on stderr, text that must not show]
while IFS='|' read -r script fails ok out err hidden; do
  what="$script with BUILD_FAILS='$fails'"
  BUILD_FAILS=$fails PATH="$WORK/bin:$PATH" bash "$WORK/tree/scripts/$script" \
    >"$WORK/out" 2>"$WORK/err"
  status=$?
  if [ "$ok" = yes ]; then
    [ "$status" -eq 0 ] || { cat "$WORK/err"; fail "$what: exit code $status"; }
  else
    [ "$status" -ne 0 ] || fail "$what: a failed build exits 0"
  fi
  [ -z "$out" ] || grep -qF "$out" "$WORK/out" || { cat "$WORK/out"; fail "$what: stdout lacks '$out'"; }
  [ -z "$err" ] || grep -qF "$err" "$WORK/err" || { cat "$WORK/err"; fail "$what: stderr lacks '$err'"; }
  ! grep -qF "$hidden" "$WORK/out" "$WORK/err" || fail "$what: '$hidden' shown"
done <<'CASES'
run.sh||yes|the window||Building CXX
run.sh|1|no||error: the compiler's own message|the window
bench.sh|1|no||error: the compiler's own message|the window
CASES
echo "a failed build shows its errors; the start is quiet when the build works"
