#!/usr/bin/env bash
# Installs the browser test's one tool, the npm package playwright-core, at the version pinned
# in tests/browser/package-lock.json, into tests/browser/node_modules/. Safe to run again: it
# does nothing when that version is in place. It drives Debian's chromium (install-deps.sh);
# the package's own browser downloads are never used.
set -euo pipefail
cd "$(dirname "$0")/../tests/browser"
want=$(node -p 'require("./package-lock.json").packages["node_modules/playwright-core"].version')
have=$(node -p 'try { require("./node_modules/playwright-core/package.json").version } catch { "" }')
[ "$have" = "$want" ] && exit 0
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
