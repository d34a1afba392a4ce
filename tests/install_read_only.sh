#!/usr/bin/env bash
# cmake --install writes only where it installs: from a build tree and a source tree mounted
# read-only (in a private mount namespace, so that the rest of the machine sees no change), a
# DESTDIR install succeeds, under the prefix the build was configured for and under another
# one, and the man pages name the README where that install puts it. CMake's own record of
# the install, install_manifest.txt, is the one file it must write in the build tree: a
# scratch file stands in for it.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need unshare mount flock zcat
source "$TESTS/install_checks.bash"
SOURCE=$(dirname "$TESTS")
unshare -m true 2>/dev/null || { echo "skipped: no private mount namespace (unshare -m)"; exit 77; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
# In the namespace: both trees read-only, the manifest a scratch file; then the install.
read_only_install() {  # destdir prefix
  [ -f "$BUILD/install_manifest.txt" ] || : >"$BUILD/install_manifest.txt"
  : >"$WORK/manifest"
  DESTDIR=$1 unshare -m bash -c '
    set -e
    mount --bind -o ro "$0" "$0"
    mount --bind -o ro "$1" "$1"
    mount --bind "$2" "$0/install_manifest.txt"
    touch "$0/write-probe" 2>/dev/null && { echo "the build tree is not read-only"; exit 1; }
    cmake --install "$0" --prefix "$3"' "$BUILD" "$SOURCE" "$WORK/manifest" "$2"
}

# [prefix, where the check goes]: the configured one (the files made at build time) and /usr
# (the man pages made anew for it, in the install's folder), which the full checks expect.
for prefix in "$configured" /usr; do
  root=$WORK/root-$(echo "$prefix" | tr / _)
  keeping_install_manifest read_only_install "$root" "$prefix" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log"; fail "cmake --install --prefix $prefix from a read-only build tree failed"; }
  grep -q "tile9-replay" "$WORK/manifest" || fail "the install under $prefix recorded no files"
  for page in man6/tile9.6.gz man1/tile9-replay.1.gz; do
    zcat "$root$prefix/share/man/$page" | grep -qF "$prefix/share/doc/tile9/README.md" ||
      fail "$page installed under $prefix does not name $prefix/share/doc/tile9/README.md"
  done
done
check_install_tree "$WORK/root-_usr/usr" "$version"
echo "installed from read-only trees under $configured and /usr"
