#!/usr/bin/env bash
# Compiles the program's library for the browser with Debian's emscripten (emcmake + em++) into
# build-wasm/ (Release), so that the core can never silently stop compiling there. Only the
# library: the harness, tests, benchmarks and window are native-only and off in this build.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten takes acorn from Debian's node modules, which a node from elsewhere does
# not search by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build build-wasm --target tile9core -j"$(nproc)"
