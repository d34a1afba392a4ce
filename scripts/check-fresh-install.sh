#!/usr/bin/env bash
# The Debian package on a fresh machine: makes a minimal Debian of this machine's release in a
# scratch folder (debootstrap), installs the package there with apt, which brings everything
# it depends on, starts the program under Xvfb and compares its menu pixel for pixel with the
# harness's, then removes the package and checks that none of its files is left.
# Needs root and Debian's package archive (about 100 MB are downloaded), so it is not one of
# the CTest tests, which check the package without installing it (tests/package.sh).
# Usage: scripts/check-fresh-install.sh [PACKAGE.deb]   (default: made by scripts/package.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-fresh-install: run it as root (debootstrap, chroot)" >&2; exit 1; }
deb=${1:-$(bash scripts/package.sh | tail -n1)}
[ -f "$deb" ] || { echo "check-fresh-install: no package $deb" >&2; exit 1; }
deb=$(realpath "$deb")
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap

# The harness that draws the expected menu: the one built beside the package.
source tests/window_lib.bash "$(dirname "$deb")"
need Xvfb xdotool import compare convert
root=$WORK/fresh
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[$i]}" || return 1; done
  mounted=()
}
# Unmount before window_lib's clean-up removes the scratch folder: the X socket folder is
# mounted inside it.
trap 'unmount_all && cleanup' EXIT

suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "making a minimal Debian $suite in $root"
debootstrap --variant=minbase "$suite" "$root" >"$WORK/debootstrap.log" 2>&1 ||
  { tail -n 20 "$WORK/debootstrap.log"; fail "debootstrap failed"; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc") || fail "cannot mount /proc"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted+=("$root/tmp/.X11-unix") ||
  fail "cannot mount the X socket folder"
before=$(chroot "$root" dpkg-query -W -f '${Package}\n' | wc -l)

cp "$deb" "$root/root/"
name=$(basename "$deb")
chroot "$root" sh -c "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y /root/$name" \
  >"$WORK/apt.log" 2>&1 || { tail -n 20 "$WORK/apt.log"; fail "apt cannot install the package"; }
after=$(chroot "$root" dpkg-query -W -f '${Package}\n' | wc -l)
echo "installed onto $before packages, with $((after - before - 1)) more that it depends on"
chroot "$root" tile9 --version || fail "tile9 --version failed in the fresh system"

replay "wait 0.5
shot menu"
expect_shot menu 1
start_xvfb
# The program as the fresh system has it, in that system, on this machine's X server.
cat >"$WORK/chroot-tile9" <<EOF
#!/bin/sh
exec chroot "$root" /usr/bin/tile9
EOF
chmod +x "$WORK/chroot-tile9"
TILE9_BIN=$WORK/chroot-tile9
start_tile9 1
wait_for_picture menu
echo "the installed tile9 shows the menu"
kill "$TILE9_PID"
wait_tile9_end

files=$(chroot "$root" dpkg-query -L tile9 | while read -r f; do [ -f "$root$f" ] && echo "$f"; done)
chroot "$root" apt-get remove -y tile9 >>"$WORK/apt.log" 2>&1 || fail "apt cannot remove the package"
for f in $files; do
  [ ! -e "$root$f" ] || fail "$f is left after the package was removed"
done
echo "removed again: none of its $(wc -w <<<"$files") files is left"
