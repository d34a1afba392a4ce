#!/usr/bin/env bash
# No test installs anything: with TILE9_NO_INSTALL=1, as every test runs the scripts,
# scripts/install-deps.sh and the scripts that call it (scripts/web, scripts/package.sh) stop at
# a missing Debian package with one line naming it and the group that brings it, and never run
# apt-get; without it they install it. dpkg-query, apt-get and sudo are stand-ins that report
# one package missing and record every call.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-no-install.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$WORK/bin"
cat >"$WORK/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
[ "$last" = "$MISSING" ] || printf 'install ok installed'
STUB
printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$WORK" >"$WORK/bin/apt-get"
printf '#!/bin/sh\n"$@"\n' >"$WORK/bin/sudo"
chmod +x "$WORK/bin"/*

# [missing package, command, the group the line names]
cases=(
  "libsdl2-dev|scripts/install-deps.sh|scripts/install-deps.sh installs"
  "diffoscope-minimal|scripts/install-deps.sh --tests --web|scripts/install-deps.sh --tests --web installs"
  "emscripten|scripts/web --build --in $WORK/web-build|scripts/install-deps.sh --web installs"
  "dpkg-dev|scripts/package.sh $WORK/package-build|scripts/install-deps.sh installs"
)
for case in "${cases[@]}"; do
  IFS='|' read -r missing command group <<<"$case"
  : >"$WORK/calls"
  # shellcheck disable=SC2086
  (cd "$SOURCE" && PATH="$WORK/bin:$PATH" MISSING=$missing TILE9_NO_INSTALL=1 bash $command) \
    >"$WORK/out" 2>&1
  status=$?
  [ $status -eq 1 ] || { cat "$WORK/out"; fail "$command without $missing exits $status, not 1"; }
  [ ! -s "$WORK/calls" ] || fail "$command ran $(head -n1 "$WORK/calls")"
  [ "$(wc -l <"$WORK/out")" -eq 1 ] || { cat "$WORK/out"; fail "$command says more than one line"; }
  grep -qF "missing Debian packages $missing: $group them" "$WORK/out" ||
    { cat "$WORK/out"; fail "$command does not name $missing and '$group'"; }
done
[ -e "$WORK/web-build/wasm" ] && fail "scripts/web configured its build without emscripten"
[ -e "$WORK/package-build" ] && fail "scripts/package.sh configured its build without dpkg-dev"

# Without TILE9_NO_INSTALL the same script installs what is missing.
: >"$WORK/calls"
(cd "$SOURCE" && env -u TILE9_NO_INSTALL PATH="$WORK/bin:$PATH" MISSING=diffoscope-minimal \
  bash scripts/install-deps.sh --tests) \
  >"$WORK/out" 2>&1 || { cat "$WORK/out"; fail "install-deps.sh --tests failed"; }
grep -q "^apt-get .*install -y diffoscope-minimal$" "$WORK/calls" ||
  { cat "$WORK/calls"; fail "install-deps.sh --tests did not install diffoscope-minimal"; }
echo "a missing package stops the scripts with one line naming its group, and nothing is installed"
