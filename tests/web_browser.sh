#!/usr/bin/env bash
# The program in a web page, in Debian's headless Chromium driven by playwright-core, against
# the headless harness (tests/browser/web_test.mjs): builds the page (scripts/web --build) and
# installs the test's tool (scripts/install-browser-test.sh) when they are not up to date.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
for tool in node npm em++ chromium; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$BUILD/tile9-replay" ] || { echo "skipped: $BUILD/tile9-replay was not built"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-web.XXXXXX")
fail() {
  echo "FAIL: $*" >&2
  local keep="$BUILD/web-test-output"
  rm -rf "$keep" && cp -r "$WORK" "$keep" && echo "the test's files are kept in $keep" >&2
  rm -rf "$WORK"
  exit 1
}
bash "$SOURCE/scripts/web" --build >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log" >&2; fail "the page did not build"; }
bash "$SOURCE/scripts/install-browser-test.sh" >"$WORK/npm.log" 2>&1 ||
  { cat "$WORK/npm.log" >&2; fail "playwright-core could not be installed"; }
node "$SOURCE/tests/browser/web_test.mjs" --site "$SOURCE/build-web" --replay "$BUILD/tile9-replay" \
  --chromium "$(command -v chromium)" --work "$WORK" || fail "the page is not what it should be"
rm -rf "$WORK"
