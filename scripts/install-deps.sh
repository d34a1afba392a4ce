#!/usr/bin/env bash
# Installs the Debian packages tile9 needs. Safe to run again: asks apt only for what is missing.
#
#   scripts/install-deps.sh [--tests] [--web] [--cross ARCH...]
#
# Always the base group: what building and running the window needs (and making its Debian
# package). --tests adds what the tests and benchmarks need, --web what building the web page
# needs, --cross what building for each Debian architecture ARCH and running its tests needs
# (scripts/cross.sh).
set -euo pipefail

# Compiler, build tools, SDL2, libpng (the icons), the fonts built into the program and
# gettext (its tools check and merge the translations, po/).
base=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libsdl2-dev libpng-dev unifont xfonts-shinonome pcf2bdf
  libx11-dev
  gettext
)
# The test and benchmark libraries, the time zones the record's local times are tested in, the
# window tests' X server and tools, the install and package checkers, the three browsers of the
# web page's test, and clang's libFuzzer for fuzzing.
tests=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tzdata
  xvfb xdotool x11-utils imagemagick
  desktop-file-utils appstream man-db lintian
  chromium
  clang libclang-rt-14-dev
  firefox-esr
  webkit2gtk-driver
)
# The WebAssembly compiler (with its Node.js) and the module it takes from Debian's node path.
web=(
  emscripten node-acorn
)

# The cross compilers of each architecture (crossbuild-essential-ARCH, with --cross), qemu to
# run its programs and mmdebstrap to unpack its libraries.
cross=(qemu-user-static mmdebstrap)

packages=("${base[@]}")
in_cross=false
for arg in "$@"; do
  case "$arg" in
    --tests) packages+=("${tests[@]}"); in_cross=false ;;
    --web) packages+=("${web[@]}"); in_cross=false ;;
    --cross) packages+=("${cross[@]}"); in_cross=true ;;
    arm64|armhf|i386|ppc64el|s390x|mips64el)
      $in_cross || { echo "install-deps.sh: $arg: an architecture goes after --cross" >&2; exit 2; }
      packages+=("crossbuild-essential-$arg") ;;
    *) echo "usage: scripts/install-deps.sh [--tests] [--web] [--cross ARCH...]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
# Other apt runs on the machine (an update, another install) hold the lock: wait for them.
apt=(apt-get -o DPkg::Lock::Timeout=600)
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" "${apt[@]}" update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${missing[@]}"
