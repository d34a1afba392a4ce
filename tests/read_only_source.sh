#!/usr/bin/env bash
# A build from a read-only source tree passes the tests and writes only in its build folder: a
# copy of the sources, mounted read-only in a private mount namespace (so that the rest of the
# machine sees no change), configured as scripts/build.sh does into a scratch build folder,
# built and tested there by CTest, every test but this one and the package's twin builds
# (which copy the sources themselves), the browser tests with this build's npm packages.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
source "$SOURCE/tests/source_copy.bash"
unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace (unshare -m)"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-read-only.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

copy_sources "$WORK/source" || fail "cannot copy the sources"
mkdir -p "$WORK/build/browser-test"
[ -d "$BUILD/browser-test/node_modules" ] &&
  ln -s "$BUILD/browser-test/node_modules" "$WORK/build/browser-test/node_modules"
(cd "$WORK/source" && find . -printf '%p %s %m %T@\n' | sort) >"$WORK/before.txt"
unshare -m bash -c '
  set -e
  mount --bind -o ro "$0" "$0"
  touch "$0/write-probe" 2>/dev/null && { echo "the source tree is not read-only"; exit 1; }
  cmake -S "$0" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILE9_HARNESS=ON -DTILE9_WINDOW=ON \
    -DBUILD_TESTING=ON -DTILE9_BENCH=OFF >"$1/../configure.log" 2>&1 ||
    { cat "$1/../configure.log"; echo "cannot configure from the read-only tree"; exit 1; }
  cmake --build "$1" -j"$(nproc)" >"$1/../build.log" 2>&1 ||
    { tail -n 40 "$1/../build.log"; echo "cannot build from the read-only tree"; exit 1; }
  ctest --test-dir "$1" -E "^(read_only_source|reproducible_package)\$" -j"$(nproc)" \
    --output-on-failure' "$WORK/source" "$WORK/build" >"$WORK/ctest.log" 2>&1
status=$?
tail -n 3 "$WORK/ctest.log"
[ $status -eq 0 ] || { grep -v '  Passed ' "$WORK/ctest.log" | tail -n 60 >&2; fail "the tests of a build from a read-only source tree fail"; }
grep -q "100% tests passed" "$WORK/ctest.log" || fail "ctest ran no test from the read-only tree"
(cd "$WORK/source" && find . -printf '%p %s %m %T@\n' | sort) | diff "$WORK/before.txt" - ||
  fail "the read-only source tree changed"
echo "a build from a read-only source tree passes its tests"
