#!/usr/bin/env bash
# Starts the program in a window: installs what building and running it needs (the base group
# of scripts/install-deps.sh), builds the window alone, without the harness, the tests and the
# benchmarks, in build-run/, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILE9_WINDOW=ON \
  -DTILE9_HARNESS=OFF -DBUILD_TESTING=OFF -DTILE9_BENCH=OFF >/dev/null
# Quiet when it works; ninja prints a failed build's errors on standard output, shown then.
cmake --build build-run --target tile9 >build-run/build.log 2>&1 ||
  { cat build-run/build.log >&2; echo "run.sh: the build failed (its output above)" >&2; exit 1; }
exec ./build-run/tile9
