#!/usr/bin/env bash
# Installs what is missing, builds the program (window, harness, tests) and its web page (in
# build/, where the browser tests look), installs the browser test's tools there, runs every
# test through CTest, checks the Debian package of scripts/package.sh with lintian, then runs
# the tests again with the sanitizers together with hours of random input (scripts/sanitize.sh),
# and fuzzes every fuzz target for a minute (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests --web
bash scripts/build.sh
bash scripts/web --build --in build
bash scripts/install-browser-test.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Debian package as scripts/package.sh makes it, through Debian's policy checker.
deb=$(bash scripts/package.sh | tail -n1)
lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$deb"
bash scripts/sanitize.sh
bash scripts/fuzz.sh 60
