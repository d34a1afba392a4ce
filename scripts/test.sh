#!/usr/bin/env bash
# Installs what is missing, builds the program (window, harness, tests) and its web page (in
# build/, where the browser tests look), installs the browser test's tools there, runs every
# test through CTest, the headless ones for arm64 and s390x too (scripts/cross.sh), checks the
# Debian package of scripts/package.sh with lintian, then runs the tests again with the
# sanitizers together with hours of random input (scripts/sanitize.sh), and fuzzes every fuzz
# target for a minute (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests --web --cross arm64 s390x
bash scripts/build.sh
bash scripts/web --build --in build
bash scripts/install-browser-test.sh build
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The headless tests built for arm64 and s390x (big-endian) and run under qemu, the screen
# tour's byte-for-byte pictures and logs among them; the other architectures by hand
# (scripts/cross.sh).
bash scripts/cross.sh arm64 s390x
# The Debian package as scripts/package.sh makes it, through Debian's policy checker; the
# arm64 one too (a Raspberry Pi's).
for arch in "" arm64; do
  deb=$(bash scripts/package.sh ${arch:+--arch "$arch"} | tail -n1)
  lintian --no-cfg --fail-on error,warning --display-level '>=warning' "$deb"
done
bash scripts/sanitize.sh
bash scripts/fuzz.sh 60
