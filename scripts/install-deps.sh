#!/usr/bin/env bash
# Installs the Debian packages tile9 needs. Safe to run again: asks apt only for what is missing.
#
#   scripts/install-deps.sh [--tests] [--web] [--cross ARCH...]
#
# Always the base group: what building and running the window needs (and making its Debian
# package). --tests adds what the tests and benchmarks need, --web what building the web page
# needs, --cross what building for each Debian architecture ARCH and running its tests needs
# (scripts/cross.sh). With TILE9_NO_INSTALL=1 (as every test runs the scripts) it installs
# nothing: a missing package is one line naming the group that brings it, and exit 1.
set -euo pipefail

# Compiler, build tools, SDL2, libpng (the icons), the fonts built into the program and
# gettext (its tools check and merge the translations, po/; its PO library reads them for the
# build's compiler of the catalogues, never linked into the program).
base=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libsdl2-dev libpng-dev unifont xfonts-shinonome pcf2bdf
  libx11-dev
  gettext libgettextpo-dev
)
# The test and benchmark libraries, the time zones the record's local times are tested in, the
# window tests' X server and tools (with XTest and DAMAGE for the benchmarks' key probe), the
# sound server the benchmarks play the window's sound to (a real audio driver without a sound
# card), the install and package checkers (diffoscope compares two builds of the package), the
# three browsers of the web page's test, and clang's libFuzzer for fuzzing.
tests=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  tzdata
  xvfb xdotool x11-utils imagemagick libxtst-dev libxdamage-dev
  pulseaudio
  desktop-file-utils appstream man-db lintian diffoscope-minimal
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
groups=""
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
  groups+=" $arg"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ -n "${TILE9_NO_INSTALL:-}" ]; then
  echo "missing Debian packages ${missing[*]}: scripts/install-deps.sh$groups installs them" >&2
  exit 1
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
