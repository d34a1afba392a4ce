#!/usr/bin/env bash
# Builds tile9 with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs
# there: every test (unit, end-to-end and window tests), random input over several seeds
# (TILE9_MONKEY_SEEDS seeds of TILE9_MONKEY_HOURS virtual hours each, 4 x 25 by default), and a
# leak check of a full run (among the tests: tests/full_run.sh). Any sanitizer report fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests --web
# Stop at the first report; leaks are checked at every exit (the build's own tools
# run sanitized too), less the system libraries' own.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILE9_SANITIZE=ON \
  -DTILE9_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
bash scripts/install-browser-test.sh build-asan

# The window tests run on SDL's software renderer: Mesa's GL driver is unloaded when SDL quits,
# after which LeakSanitizer counts what it keeps as leaked and cannot name the library to
# suppress it.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# Less the two that build the program again, unsanitized, from copies of the sources.
start=$SECONDS
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -E '^(read_only_source|reproducible_package)$'
echo "sanitized tests: $((SECONDS - start)) s"

start=$SECONDS
hours=${TILE9_MONKEY_HOURS:-25}
seeds=${TILE9_MONKEY_SEEDS:-4}
rm -rf build-asan/monkey
pids=()
for seed in $(seq 1 "$seeds"); do
  mkdir -p "build-asan/monkey/$seed"
  build-asan/tile9-replay --monkey "$seed" --hours "$hours" --out "build-asan/monkey/$seed" \
    >"build-asan/monkey/$seed/summary.txt" 2>"build-asan/monkey/$seed/errors.txt" &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  seed=$((i + 1))
  if ! wait "${pids[$i]}"; then
    echo "FAIL: random input, seed $seed:" >&2
    cat "build-asan/monkey/$seed/errors.txt" >&2
    failed=1
  fi
  sed -n 2p "build-asan/monkey/$seed/summary.txt"
done
echo "sanitized random input, $seeds x $hours virtual hours: $((SECONDS - start)) s"
exit $failed
