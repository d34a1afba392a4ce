#!/usr/bin/env bash
# The program in a web page against the headless harness (tests/browser/web_test.mjs), in one
# browser engine: web_browser.sh BUILD [chromium|firefox|webkit] (Debian's headless Chromium
# driven by playwright-core, the default; Firefox ESR by puppeteer-core; WebKitGTK's
# MiniBrowser under Xvfb by WebKitWebDriver and selenium-webdriver). Builds the page into
# BUILD/wasm/ and BUILD/web/ (scripts/web --build --in BUILD), installing nothing; the test's
# npm packages are those scripts/install-browser-test.sh BUILD put in BUILD/browser-test/.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
ENGINE=${2:-chromium}
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
MINIBROWSER=$(ls /usr/lib/*/webkit2gtk-4.*/MiniBrowser 2>/dev/null | head -n 1)
case "$ENGINE" in
  chromium) needs=(chromium); browser=(--chromium "$(command -v chromium)"); run=() ;;
  firefox) needs=(firefox-esr); browser=(--firefox "$(command -v firefox-esr)"); run=() ;;
  webkit)
    needs=(WebKitWebDriver xvfb-run)
    [ -n "$MINIBROWSER" ] ||
      { echo "FAIL: WebKitGTK's MiniBrowser is not installed: scripts/install-deps.sh --tests brings it" >&2; exit 1; }
    browser=(--webkit-driver "$(command -v WebKitWebDriver)" --minibrowser "$MINIBROWSER")
    run=(xvfb-run -a) ;;
  *) echo "usage: web_browser.sh BUILD [chromium|firefox|webkit]" >&2; exit 2 ;;
esac
for tool in node:--web em++:--web "${needs[@]/%/:--tests}"; do
  command -v "${tool%:*}" >/dev/null 2>&1 ||
    { echo "FAIL: ${tool%:*} is not installed: scripts/install-deps.sh ${tool##*:} brings it" >&2; exit 1; }
done
MODULES=$BUILD/browser-test
for module in playwright-core puppeteer-core selenium-webdriver; do
  [ -f "$MODULES/node_modules/$module/package.json" ] ||
    { echo "FAIL: the npm package $module is not installed: scripts/install-browser-test.sh $BUILD brings it" >&2; exit 1; }
done
[ -x "$BUILD/tile9-replay" ] || { echo "skipped: $BUILD/tile9-replay was not built"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-web.XXXXXX")
fail() {
  echo "FAIL: $*" >&2
  local keep="$BUILD/web-test-output-$ENGINE"
  rm -rf "$keep" && cp -r "$WORK" "$keep" && echo "the test's files are kept in $keep" >&2
  rm -rf "$WORK"
  exit 1
}
TILE9_NO_INSTALL=1 bash "$SOURCE/scripts/web" --build --in "$BUILD" >"$WORK/build.log" 2>&1 ||
  { cat "$WORK/build.log" >&2; fail "the page did not build"; }
# The test's modules next to the npm packages, which node finds from a module's own folder up.
mkdir -p "$MODULES/tests/browser" "$MODULES/scripts"
cp "$SOURCE"/tests/browser/*.mjs "$MODULES/tests/browser/"
cp "$SOURCE/scripts/serve.mjs" "$MODULES/scripts/"
# WebKitGTK's processes talk of the sound card and the session bus they do not find: noise.
"${run[@]}" node "$MODULES/tests/browser/web_test.mjs" --engine "$ENGINE" "${browser[@]}" \
  --site "$BUILD/web" --replay "$BUILD/tile9-replay" --work "$WORK" 2> >(grep -v -e '^ALSA lib' -e '^AL lib' -e 'D-Bus' -e '^$' >&2) ||
  fail "the page is not what it should be in $ENGINE"
rm -rf "$WORK"
