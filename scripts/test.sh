#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, runs them again with the
# sanitizers together with hours of random input (scripts/sanitize.sh), and compiles the
# program's library for the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/sanitize.sh
bash scripts/build-browser-core.sh
