#!/usr/bin/env bash
# Installs what is missing, builds, runs every test through CTest, and compiles the program's
# library for the browser.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/build-browser-core.sh
