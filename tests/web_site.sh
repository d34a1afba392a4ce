#!/usr/bin/env bash
# Putting the web page together (cmake/WebSite.cmake) in a folder that holds files of its own,
# as a teacher's web folder does: they all stay as they were, a file the page no longer has
# goes only when an earlier build wrote it, and a file of the folder's own that the page would
# overwrite stops the build, with one line naming it, before anything is written.
set -uo pipefail
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-site.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A stand-in program and icons (the script copies them as they are) and a copy of the page.
mkdir -p "$WORK/program" "$WORK/icons/32x32/apps" "$WORK/icons/256x256/apps"
echo "program" >"$WORK/program/tile9.js"
echo "wasm" >"$WORK/program/tile9.wasm"
echo "texts" >"$WORK/program/page-texts.js"
echo "icon 32" >"$WORK/icons/32x32/apps/tile9.png"
echo "icon 256" >"$WORK/icons/256x256/apps/tile9.png"
cp -r "$SOURCE/web" "$WORK/page"
build() {  # site folder
  cmake -DPAGE="$WORK/page" -DICONS="$WORK/icons" -DPROGRAM="$WORK/program" \
    -DTEXTS="$WORK/program/page-texts.js" -DSITE="$1" \
    -P "$SOURCE/cmake/WebSite.cmake" >"$WORK/build.log" 2>&1
}
# Every file under a folder with its contents' hash, the build's record left out.
listing() { (cd "$1" && find . -type f ! -name .tile9-site -exec sha256sum {} + | sort -k2); }
page_names() { (cd "$WORK/page" && ls) ; echo tile9.js; echo tile9.wasm; echo page-texts.js; echo icon-32.png; echo icon-256.png; }

# The teacher's folder: files at the top, in a subfolder, hidden, and one named like a page
# file in a subfolder.
site=$WORK/teacher
mkdir -p "$site/photos" "$site/old"
echo "class notes" >"$site/notes.txt"
echo "picture" >"$site/photos/day1.png"
echo "settings" >"$site/.htaccess"
echo "an old page" >"$site/old/index.html"
listing "$site" >"$WORK/own.txt"

build "$site" || { cat "$WORK/build.log"; fail "the page did not build into a folder with files of its own"; }
for name in $(page_names); do
  [ -f "$site/$name" ] || fail "the page's $name is missing"
done
cmp -s "$WORK/program/tile9.wasm" "$site/tile9.wasm" || fail "tile9.wasm is not the program's"
grep -q "'tile9.wasm'," "$site/sw.js" || fail "the service worker does not keep tile9.wasm"
grep -q "notes.txt" "$site/sw.js" && fail "the service worker keeps the folder's own notes.txt"
listing "$site" | grep -F -f <(cut -d' ' -f3 "$WORK/own.txt") | diff - "$WORK/own.txt" ||
  fail "the folder's own files changed"

# A second build without one of the page's files (as when the page drops one), and with a new
# one: the dropped file goes, the folder's own stay.
echo "extra" >"$WORK/page/extra.css"
build "$site" || { cat "$WORK/build.log"; fail "the page with extra.css did not build"; }
[ -f "$site/extra.css" ] || fail "extra.css was not copied"
rm "$WORK/page/extra.css"
build "$site" || { cat "$WORK/build.log"; fail "the rebuild did not build"; }
[ -e "$site/extra.css" ] && fail "extra.css, which the page no longer has, is still there"
listing "$site" | grep -F -f <(cut -d' ' -f3 "$WORK/own.txt") | diff - "$WORK/own.txt" ||
  fail "the folder's own files changed on a rebuild"

# A folder of its own with the page's file names: refused, nothing written, nothing removed.
for clash in index.html tile9.wasm sw.js; do
  site=$WORK/clash-${clash%.*}
  mkdir -p "$site"
  echo "the teacher's own" >"$site/$clash"
  echo "class notes" >"$site/notes.txt"
  listing "$site" >"$WORK/before.txt"
  build "$site" && fail "the page was built over the folder's own $clash"
  grep -q "$site/$clash is not a file of an earlier web build" "$WORK/build.log" ||
    { cat "$WORK/build.log"; fail "the refusal does not name $clash"; }
  listing "$site" | diff - "$WORK/before.txt" || fail "the refused build changed the folder ($clash)"
  [ -e "$site/.tile9-site" ] && fail "the refused build left a record ($clash)"
done

# A link of the folder's own at a page file's name, even one that leads nowhere, is a file of
# its own too: refused, and left as it was.
site=$WORK/clash-link
mkdir -p "$site"
ln -s "$WORK/nowhere" "$site/index.html"
build "$site" && fail "the page was built over the folder's own link index.html"
grep -q "$site/index.html is not a file of an earlier web build" "$WORK/build.log" ||
  { cat "$WORK/build.log"; fail "the refusal does not name the link index.html"; }
[ "$(readlink "$site/index.html")" = "$WORK/nowhere" ] || fail "the folder's own link was replaced"
[ -e "$WORK/nowhere" ] && fail "the build wrote through the folder's own link"
echo "the folders' own files stay; the page's own are kept up to date"
