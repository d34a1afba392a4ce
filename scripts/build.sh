#!/usr/bin/env bash
# Configures and builds tile9 into build/ (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILE9_HARNESS=ON -DTILE9_WINDOW=ON -DBUILD_TESTING=ON "$@"
cmake --build build -j"$(nproc)"
