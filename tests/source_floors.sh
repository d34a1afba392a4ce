#!/usr/bin/env bash
# The source tree's floors depend one way: no folder of src/ includes a header of a folder that
# includes it back, directly or through others; and program code (src/ outside the platform and
# the front ends) reaches the platform only through its contract, pc98.h and the headers it
# names: no host header (machine.h, host.h and the rest), no pc98::M().
set -uo pipefail
SRC="$(cd "$(dirname "$0")/../src" && pwd)"
status=0

# "folder folder" for every include across folders; tsort names the folders of a loop.
edges=$(grep -rEo '^#include "[a-z_]+/' "$SRC" --include='*.cpp' --include='*.h' |
  sed -E "s#^$SRC/([a-z_]+)/[^:]*:\#include \"([a-z_]+)/#\2 \1#" | awk '$1 != $2' | sort -u)
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "FAIL: folders of src/ include each other in a loop:" >&2
  echo "$loops" >&2
  status=1
fi

contract='platform/(pc98|forms|keys|state|text)\.h'
program=$(find "$SRC" -mindepth 1 -maxdepth 1 -type d ! -name platform ! -name frontends)
reach=$(grep -rnE '#include "platform/' $program --include='*.cpp' --include='*.h' |
  grep -vE "#include \"$contract\"")
calls=$(grep -rnE '\bM\(\)' $program --include='*.cpp' --include='*.h')
if [ -n "$reach$calls" ]; then
  echo "FAIL: program code reaches past the platform's contract:" >&2
  printf '%s\n' "$reach" "$calls" | sed '/^$/d' >&2
  status=1
fi
exit $status
