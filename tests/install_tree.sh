#!/usr/bin/env bash
# cmake --install into a scratch folder (DESTDIR, prefix /usr): the two programs, the desktop
# entry, the AppStream metainfo, the hicolor icons and the man page are where a Linux desktop
# looks for them, each passes its validator, and they agree with each other, with the README's
# pictures and with the project's version.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need desktop-file-validate appstreamcli man lexgrog identify convert flock
source "$TESTS/install_checks.bash"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
root=$WORK/root
DESTDIR=$root keeping_install_manifest cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "cmake --install failed"; }
usr=$root/usr
check_install_tree "$usr" "$version"
echo "install tree checked: $(find "$root" -type f | wc -l) files"
