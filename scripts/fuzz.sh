#!/usr/bin/env bash
# Coverage-guided fuzzing: builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, assertions on; CMake option TILE9_FUZZ) in build-fuzz/ and runs
# every target at once for SECONDS seconds (default 60), each from its kept inputs in
# tests/fuzz/NAME/; what it learns stays in build-fuzz/corpus/NAME/ for the next run. Any
# finding fails it, and its reproducer is kept in build-fuzz/findings/NAME/ (play it again with
# build-fuzz/tile9-fuzz-NAME FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }
bash scripts/install-deps.sh --tests
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTILE9_FUZZ=ON -DBUILD_TESTING=OFF -DTILE9_BENCH=OFF -DTILE9_WINDOW=OFF >/dev/null
cmake --build build-fuzz

export ASAN_OPTIONS="halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
rm -rf build-fuzz/findings
names=() pids=()
for program in build-fuzz/tile9-fuzz-*; do
  name=${program#build-fuzz/tile9-fuzz-}
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name"
  # An input that runs 30 s or takes 2 GB is a finding too.
  "$program" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/findings/$name/" "build-fuzz/corpus/$name" "tests/fuzz/$name" \
    >"build-fuzz/fuzz-$name.log" 2>&1 &
  names+=("$name") pids+=($!)
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }
failed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs' "build-fuzz/fuzz-$name.log"), nothing found"
  else
    echo "FAIL: fuzz target $name found a fault; its output:" >&2
    tail -n 60 "build-fuzz/fuzz-$name.log" >&2
    echo "reproducer kept in build-fuzz/findings/$name/:" >&2
    ls -l "build-fuzz/findings/$name/" >&2
    failed=1
  fi
done
exit $failed
