#!/usr/bin/env bash
# Makes the Debian package: installs what is missing, builds the programs without tests and
# benchmarks in build-package/ (or BUILD_DIR) and runs cpack -G DEB there. Prints the
# package's path. Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
# cpack gives the package's folders and members the modes the umask gives: Debian's, always.
umask 022
build="${1:-build-package}"
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTILE9_WINDOW=ON -DBUILD_TESTING=OFF -DTILE9_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "$build/tile9_${version}_$(dpkg --print-architecture).deb"
