#!/usr/bin/env bash
# The Debian package is reproducible: two builds by scripts/package.sh of the same sources, in
# folders of different names and depths, with the sources' files of different times, at
# different moments, under different umasks, time zones and locales, give the same bytes
# (Debian's diffoscope finds no difference), and no file of the package names a build folder.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
source "$SOURCE/tests/source_copy.bash"
command -v diffoscope >/dev/null 2>&1 ||
  { echo "FAIL: diffoscope is not installed: scripts/install-deps.sh --tests brings it" >&2; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-repro.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# [folder, umask, time zone, locale, the sources' files' time]
builds=(
  "$WORK/tile9-first-build/tile9 0002 Pacific/Kiritimati C.UTF-8 2001-02-03T04:05:06"
  "$WORK/tile9-second-build/much/deeper/sources 0077 America/Adak C now"
)
# One copy of the sources for both, so that an edit meanwhile changes neither.
copy_sources "$WORK/sources" || fail "cannot copy the sources"
debs=()
for spec in "${builds[@]}"; do
  read -r dir mask zone locale stamp <<<"$spec"
  mkdir -p "$dir"
  (umask "$mask" && cp -r "$WORK/sources/." "$dir") || fail "cannot copy the sources to $dir"
  [ "$stamp" = now ] || find "$dir" -exec touch -h -d "$stamp" {} +
  deb=$(cd "$dir" && umask "$mask" && TZ=$zone LC_ALL=$locale LANG=$locale \
    bash scripts/package.sh 2>"$WORK/package.log" | tail -n1)
  [ -n "$deb" ] && [ -f "$dir/$deb" ] || { cat "$WORK/package.log" >&2; fail "scripts/package.sh made no package in $dir"; }
  debs+=("$dir/$deb")
done
echo "the package: $(stat -c %s "${debs[0]}") bytes"

diffoscope --text "$WORK/diffoscope.txt" "${debs[@]}" >/dev/null 2>&1
case $? in
  0) ;;
  1) head -n 80 "$WORK/diffoscope.txt" >&2; fail "the two builds of the package differ (diffoscope above)" ;;
  *) cat "$WORK/diffoscope.txt" >&2; fail "diffoscope could not compare the two packages" ;;
esac
cmp -s "${debs[@]}" || fail "diffoscope finds no difference, but the two packages' bytes differ"

# No file names a build folder: the package's files unpacked, the compressed ones unpacked too.
dpkg-deb -R "${debs[0]}" "$WORK/unpacked" || fail "dpkg-deb cannot unpack the package"
find "$WORK/unpacked" -name '*.gz' -exec gzip -dk {} +
for name in tile9-first-build tile9-second-build "$(basename "$WORK")"; do
  found=$(grep -rlaF "$name" "$WORK/unpacked")
  [ -z "$found" ] || fail "the package names its build folder ($name) in: $found"
done
# Every file's time is the changelog's date.
signed=$(zcat "$WORK/unpacked/usr/share/doc/tile9/changelog.gz" | sed -n 's/^ -- .*>  //p' | head -n1)
expected=$(TZ=UTC date -d "$signed" '+%Y-%m-%d %H:%M:%S') || fail "the changelog's date '$signed' does not read"
times=$(dpkg-deb --fsys-tarfile "${debs[0]}" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
[ "$times" = "$expected" ] || fail "the package's times are not the changelog's $expected: $times"
echo "two builds in different folders at different times: the same package, dated $expected"
