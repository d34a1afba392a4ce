#!/usr/bin/env bash
# Remakes the template po/tile9.pot and the room of each of its texts (po/tile9.rooms, which
# the build's check reads) from the program's text tables and merges the template into every
# po/LANG.po (msgmerge keeps the translations; a changed Japanese text comes back fuzzy).
# Usage: bash scripts/update-po.sh [BUILD_DIR]   (default build/, where tile9-texts is built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
merge_all() {
  for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-wrap "$po" po/tile9.pot
  done
}
# tile9-texts links the program, whose build compiles every catalogue against the template.
# A catalogue made for an older template (a text since turned counted, say) is refused there:
# merge the catalogues into the template they now stand beside and build again.
if ! cmake --build "$build" --target tile9-texts; then
  echo "update-po: merging the catalogues into po/tile9.pot first, then building again" >&2
  merge_all
  cmake --build "$build" --target tile9-texts
fi
"$build/tile9-texts" src/frontends/web/page_texts.tsv po/tile9.rooms.new > po/tile9.pot.new
mv po/tile9.rooms.new po/tile9.rooms
mv po/tile9.pot.new po/tile9.pot
merge_all
