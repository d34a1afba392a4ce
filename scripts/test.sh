#!/usr/bin/env bash
# Installs what is missing, builds the program (window, harness, tests) and its web page, installs
# the browser test's tool, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
bash scripts/web --build
bash scripts/install-browser-test.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
