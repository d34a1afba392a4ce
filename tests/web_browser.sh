#!/usr/bin/env bash
# The program in a web page against the headless harness (tests/browser/web_test.mjs), in one
# browser engine: web_browser.sh BUILD [chromium|firefox|webkit] (Debian's headless Chromium
# driven by playwright-core, the default; Firefox ESR by puppeteer-core; WebKitGTK's
# MiniBrowser under Xvfb by WebKitWebDriver and selenium-webdriver). Builds the page
# (scripts/web --build) and installs the test's tools (scripts/install-browser-test.sh) when
# they are not up to date.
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
    [ -n "$MINIBROWSER" ] || { echo "skipped: WebKitGTK's MiniBrowser is not installed"; exit 77; }
    browser=(--webkit-driver "$(command -v WebKitWebDriver)" --minibrowser "$MINIBROWSER")
    run=(xvfb-run -a) ;;
  *) echo "usage: web_browser.sh BUILD [chromium|firefox|webkit]" >&2; exit 2 ;;
esac
for tool in node npm em++ "${needs[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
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
bash "$SOURCE/scripts/web" --build >"$WORK/build.log" 2>&1 || { cat "$WORK/build.log" >&2; fail "the page did not build"; }
bash "$SOURCE/scripts/install-browser-test.sh" >"$WORK/npm.log" 2>&1 ||
  { cat "$WORK/npm.log" >&2; fail "the browser test's tools could not be installed"; }
# WebKitGTK's processes talk of the sound card and the session bus they do not find: noise.
"${run[@]}" node "$SOURCE/tests/browser/web_test.mjs" --engine "$ENGINE" "${browser[@]}" \
  --site "$SOURCE/build-web" --replay "$BUILD/tile9-replay" --work "$WORK" 2> >(grep -v -e '^ALSA lib' -e '^AL lib' -e 'D-Bus' -e '^$' >&2) ||
  fail "the page is not what it should be in $ENGINE"
rm -rf "$WORK"
