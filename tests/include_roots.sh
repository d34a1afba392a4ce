#!/usr/bin/env bash
# The compiler holds program code to the platform's contract: with program code's include
# folders (build/include/program.dirs) each contract header compiles, and every other header of
# the platform and every front end's header is not found; with the host side's, the platform's
# headers all compile, so the refusals are the include folders' doing.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$(dirname "$0")/../src" && pwd)
CXX=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-roots.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
status=0
contract=" pc98.h forms.h keys.h state.h text.h "

compiles() {  # side header: compiles a file that includes the header, with that side's folders
  local flags=()
  while read -r dir; do [ -n "$dir" ] && flags+=("-I$dir"); done <"$BUILD/include/$1.dirs"
  printf '#include "%s"\n' "$2" >"$WORK/probe.cpp"
  "$CXX" -std=c++20 -fsyntax-only "${flags[@]}" "$WORK/probe.cpp" >"$WORK/cc.log" 2>&1
}
expect() {  # side header yes|no
  if compiles "$1" "$2"; then
    [ "$3" = yes ] || { echo "FAIL: $1 code can include $2" >&2; status=1; }
  elif [ "$3" = yes ]; then
    cat "$WORK/cc.log" >&2
    echo "FAIL: $1 code cannot include $2" >&2
    status=1
  elif ! grep -qF "$2: No such file or directory" "$WORK/cc.log"; then
    cat "$WORK/cc.log" >&2
    echo "FAIL: $1 code including $2 fails otherwise than by not finding it" >&2
    status=1
  fi
}

for path in "$SRC"/platform/*.h; do
  header=platform/${path##*/}
  case "$contract" in
    *" ${path##*/} "*) expect program "$header" yes ;;
    *) expect program "$header" no ;;
  esac
  expect host "$header" yes
done
for path in $(find "$SRC/frontends" -name '*.h'); do
  expect program "${path#"$SRC"/}" no
done
[ $status -eq 0 ] && echo "program code sees the platform's contract and nothing more of the host side"
exit $status
