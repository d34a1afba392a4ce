#!/usr/bin/env bash
# Installs what is missing, builds the program (window, harness, tests) and its web page,
# installs the browser test's tool, runs every test through CTest, then runs them again with
# the sanitizers together with hours of random input (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests --web
bash scripts/build.sh
bash scripts/web --build
bash scripts/install-browser-test.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
