#!/usr/bin/env bash
# Remakes the template po/tile9.pot and the room of each of its texts (po/tile9.rooms, which
# the build's check reads) from the program's text tables and merges the template into every
# po/LANG.po (msgmerge keeps the translations; a changed Japanese text comes back fuzzy).
# Usage: bash scripts/update-po.sh [BUILD_DIR]   (default build/, where tile9-texts is built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target tile9-texts
"$build/tile9-texts" src/frontends/web/page_texts.tsv po/tile9.rooms.new > po/tile9.pot.new
mv po/tile9.rooms.new po/tile9.rooms
mv po/tile9.pot.new po/tile9.pot
for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --no-wrap "$po" po/tile9.pot
done
