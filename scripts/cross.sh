#!/usr/bin/env bash
# Builds tile9 for other Debian architectures and runs its headless tests there: the window,
# the harness and the tests, built by Debian's cross compilers (crossbuild-essential-ARCH)
# against ARCH's own -dev packages, which mmdebstrap unpacks into build-cross/sysroot-ARCH,
# and run under qemu-user-static. The tests include the screen tour, whose pictures and logs
# must be byte-identical to those of every other architecture. The window's and the browser's
# tests stay native.
#
#   scripts/cross.sh ARCH...            build into build-cross/ARCH and run the tests there
#   scripts/cross.sh --sysroot ARCH     make ARCH's library folder if needed; print its path
#
# ARCH: arm64 armhf i386 ppc64el s390x mips64el. TILE9_CROSS_DIR moves build-cross/.
set -euo pipefail
cd "$(dirname "$0")/.."
top=${TILE9_CROSS_DIR:-build-cross}
arches=(arm64 armhf i386 ppc64el s390x mips64el)
# What the programs and the tests link against, with everything those depend on.
libraries=(libc6-dev libstdc++6 libpng-dev libgtest-dev libgettextpo-dev libsdl2-dev libx11-dev)

known() { [[ " ${arches[*]} " == *" $1 "* ]]; }
usage() { echo "usage: scripts/cross.sh ARCH... | --sysroot ARCH (ARCH: ${arches[*]})" >&2; exit 2; }

# The folder of ARCH's libraries, unpacked (not installed: nothing runs in it) from the
# machine's own Debian sources, made anew when the list of packages changes.
sysroot() {
  local arch=$1 root=$top/sysroot-$1
  local want="${libraries[*]}; every link inside; a dpkg database of one architecture"
  if [ "$(cat "$root.stamp" 2>/dev/null)" != "$want" ]; then
    rm -rf "$root" "$root.stamp"
    mkdir -p "$top"
    local sources=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    local found=()
    for f in "${sources[@]}"; do [ -f "$f" ] && found+=("$f"); done
    [ ${#found[@]} -gt 0 ] || { echo "cross.sh: no apt sources on this machine" >&2; exit 1; }
    # The machine's own release, so that the libraries are those its packages are built with.
    local release
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mmdebstrap --quiet --variant=extract --arch="$arch" --include="$(IFS=,; echo "${libraries[*]}")" \
      --skip=cleanup/apt/cache "$release" "$root" "${found[@]}" >&2
    # A dpkg database of what was unpacked, its files named by their place in the folder, so
    # that dpkg-shlibdeps (DPKG_ADMINDIR=ROOT/var/lib/dpkg) finds which package holds each
    # library and what it promises: the Debian package's dependencies.
    local admin=$root/var/lib/dpkg deb name
    mkdir -p "$admin/info" "$admin/updates"
    : >"$admin/status"
    for deb in "$root"/var/cache/apt/archives/*.deb; do
      # One architecture in the database: its files are named by the package alone.
      name=$(dpkg-deb -f "$deb" Package)
      dpkg-deb -f "$deb" | sed '1a Status: install ok installed' >>"$admin/status"
      echo >>"$admin/status"
      dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' -e '/^$/d' \
        -e "s|^|$(realpath "$root")|" >"$admin/info/$name.list"
      dpkg-deb --ctrl-tarfile "$deb" | tar -x -O ./shlibs >"$admin/info/$name.shlibs" 2>/dev/null ||
        rm -f "$admin/info/$name.shlibs"
      dpkg-deb --ctrl-tarfile "$deb" | tar -x -O ./symbols >"$admin/info/$name.symbols" 2>/dev/null ||
        rm -f "$admin/info/$name.symbols"
    done
    rm -f "$root"/var/cache/apt/archives/*.deb
    # Links that name a path from the root point into the build machine's own /: make them
    # point inside the folder.
    local link target
    while IFS= read -r -d '' link; do
      target=$(readlink "$link")
      ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
    done < <(find "$root" -path "$root/dev" -prune -o -type l -lname '/*' -print0)
    echo "$want" >"$root.stamp"
  fi
  realpath "$root"
}

if [ "${1:-}" = "--sysroot" ]; then
  [ $# -eq 2 ] && known "$2" || usage
  bash scripts/install-deps.sh --cross "$2" >&2
  sysroot "$2"
  exit
fi
[ $# -gt 0 ] || usage
for arch in "$@"; do known "$arch" || usage; done

bash scripts/install-deps.sh --cross "$@"
for arch in "$@"; do
  root=$(sysroot "$arch")
  build=$top/$arch
  start=$(date +%s)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain "$PWD/cmake/debian-cross.cmake" -DTILE9_DEB_ARCH="$arch" -DTILE9_SYSROOT="$root" \
    -DTILE9_HARNESS=ON -DTILE9_WINDOW=ON -DBUILD_TESTING=ON -DTILE9_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)"
  built=$(date +%s)
  # Every test but those of the window on a display, of the browsers, and of the build and its
  # installed files, which build natively or check what is the same on every architecture.
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" \
    -E '^(window_(close|english|full_screen|idle_cpu|no_display|race|record|screens|sound)|web_|install_|package$|serve$|reproducible_package$|read_only_source$|include_roots$)'
  echo "cross.sh: $arch built in $((built - start)) s, tested in $(($(date +%s) - built)) s"
done
