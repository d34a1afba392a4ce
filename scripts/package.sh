#!/usr/bin/env bash
# Makes the Debian package: installs what is missing, builds the programs without tests and
# benchmarks in build-package/ (or BUILD_DIR) and runs cpack -G DEB there. Prints the
# package's path. With --arch ARCH, the package for that Debian architecture (arm64 or armhf
# for a Raspberry Pi, or any of scripts/cross.sh's), cross-built in build-package-ARCH/.
# Usage: scripts/package.sh [--arch ARCH] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
# cpack gives the package's folders and members the modes the umask gives: Debian's, always.
umask 022
arch=""
if [ "${1:-}" = "--arch" ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/package.sh [--arch ARCH] [BUILD_DIR]" >&2; exit 2; }
  arch=$2
  shift 2
fi
build="${1:-build-package${arch:+-$arch}}"
bash scripts/install-deps.sh
cross=()
cpack_env=()
if [ -n "$arch" ]; then
  # ARCH's libraries unpacked with their dpkg database, where dpkg-shlibdeps finds the
  # package's dependencies.
  root=$(bash scripts/cross.sh --sysroot "$arch")
  cross=(--toolchain "$PWD/cmake/debian-cross.cmake" -DTILE9_DEB_ARCH="$arch" -DTILE9_SYSROOT="$root")
  cpack_env=(DPKG_ADMINDIR="$root/var/lib/dpkg" DEB_HOST_ARCH="$arch")
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTILE9_WINDOW=ON -DBUILD_TESTING=OFF -DTILE9_BENCH=OFF "${cross[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && env "${cpack_env[@]}" cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "$build/tile9_${version}_${arch:-$(dpkg --print-architecture)}.deb"
