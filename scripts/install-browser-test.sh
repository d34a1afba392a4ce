#!/usr/bin/env bash
# Installs the browser test's tools, the npm packages playwright-core (Chromium),
# puppeteer-core (Firefox ESR) and selenium-webdriver (WebKitGTK's WebKitWebDriver), at the
# versions pinned in tests/browser/package-lock.json, into BUILD/browser-test/node_modules/ of
# the build folder the tests run in (build/ unless named). Safe to run again: it does nothing
# when those versions are in place. They drive Debian's browsers (install-deps.sh); the
# packages' own browser downloads are never used. Usage: scripts/install-browser-test.sh [BUILD]
set -euo pipefail
source=$(cd "$(dirname "$0")/../tests/browser" && pwd)
modules=${1:-$(dirname "$source")/../build}/browser-test
mkdir -p "$modules"
cd "$modules"
cp "$source/package.json" "$source/package-lock.json" .
in_place=$(node -e '
  const lock = require("./package-lock.json").packages;
  const ok = ["playwright-core", "puppeteer-core", "selenium-webdriver"].every((name) => {
    try {
      return require(`./node_modules/${name}/package.json`).version === lock[`node_modules/${name}`].version;
    } catch {
      return false;
    }
  });
  console.log(ok ? "yes" : "no");')
[ "$in_place" = yes ] && exit 0
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
