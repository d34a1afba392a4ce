#!/usr/bin/env bash
# The build's check of a translation's characters, on a catalogue of one text (room 21 cells):
# accented Latin, Greek, Cyrillic, Hangul and the everyday Chinese ideographs are taken, each
# counted in the cells its glyph takes (shinonome's full-width Greek and Cyrillic two,
# unifont's narrow letters one); a script that needs shaping or runs right to left refuses the
# whole catalogue in one line; a character the font cannot draw is named.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-scripts.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A catalogue whose two texts (the drill's and the complement game's stop key, both 21 cells
# of room) read TEXT.
catalogue() {
  cat <<PO
msgid ""
msgstr ""
"Language: xx\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

msgctxt "drill"
msgid "終了→[ESC]"
msgstr "$1"

msgctxt "complement"
msgid "終了→[ESC]"
msgstr "$1"
PO
}

# The text | "ok", or what the build's one message must say.
cases=(
  'Schluß mit Übung: Esc|ok'
  '现在们说这个问题: Esc|ok'
  'Dừng lại bây giờ: [Esc]|takes 23 cells, room 21'
  'Τέλος παιχνιδιού: Esc|takes 33 cells, room 21'
  'Їжак і єнот: [Esc]|takes 24 cells, room 21'
  '이제 그만 놀고 쉬어요: Esc|takes 26 cells, room 21'
  'قف: Esc|Arabic runs right to left and joins its letters'
  'עצור: Esc|Hebrew runs right to left'
  'หยุด: Esc|Thai stacks its vowel and tone marks'
  'रुको: Esc|Devanagari joins its letters'
  'ऀ ﻼ: Esc|Devanagari joins its letters'
  'ﻼ: Esc|Arabic runs right to left and joins its letters'
  '㐀: Esc|character U+3400 is not in the built-in font'
  $'Fe\u0301: Esc|character U+301 is not in the built-in font'
)
for case in "${cases[@]}"; do
  text=${case%%|*}
  want=${case#*|}
  catalogue "$text" >"$WORK/xx.po"
  if "$BUILD/tools/tile9-pocompile" --font "$BUILD/generated/font_cells.txt" "$SRC/po/tile9.pot" \
      "$WORK/out.cpp" "$WORK/xx.po" 2>"$WORK/err"; then
    [ "$want" = ok ] || fail "accepted '$text'"
    grep -qF -- "\"$text\"" "$WORK/out.cpp" || fail "'$text' is not in the compiled table"
    continue
  fi
  [ "$want" != ok ] || { cat "$WORK/err" >&2; fail "refused '$text'"; }
  grep -qF -- "$want" "$WORK/err" || { cat "$WORK/err" >&2; fail "no '$want' for '$text'"; }
  case $want in
    *" runs "* | *" joins "* | *" stacks "*)
      # One line for the catalogue, though both texts use the script.
      [ "$(grep -c -- "$want" "$WORK/err")" = 1 ] || { cat "$WORK/err" >&2; fail "'$text' refused more than once"; }
      grep -qF "xx.po:" "$WORK/err" || fail "the refusal of '$text' names no file" ;;
  esac
done

# The font's table, unreadable or not a table: one line naming it, and no catalogue compiled.
# Its lines | what the message must say.
catalogue "Esc" >"$WORK/xx.po"
tables=(
  '|font_cells.txt: lists no character'
  '20 7E 1\n7E 80 2|font_cells.txt:2: not a run of the font'
  '# a comment\n20 7E 1\n80 7F 1|font_cells.txt:3: not a run of the font'
  '20 7E 3|font_cells.txt:1: not a run of the font'
  '20 7E 1 2|font_cells.txt:1: not a run of the font'
  'zz 7E 1|font_cells.txt:1: not a run of the font'
)
for case in "${tables[@]}"; do
  printf "${case%%|*}\n" >"$WORK/font_cells.txt"
  want=${case#*|}
  rm -f "$WORK/out.cpp"
  "$BUILD/tools/tile9-pocompile" --font "$WORK/font_cells.txt" "$SRC/po/tile9.pot" "$WORK/out.cpp" \
    "$WORK/xx.po" 2>"$WORK/err" && fail "took the font table '${case%%|*}'"
  grep -qF -- "$want" "$WORK/err" || { cat "$WORK/err" >&2; fail "no '$want'"; }
  [ ! -e "$WORK/out.cpp" ] || fail "compiled the catalogues with the font table '${case%%|*}'"
done
"$BUILD/tools/tile9-pocompile" --font "$WORK/none.txt" "$SRC/po/tile9.pot" "$WORK/out.cpp" \
  "$WORK/xx.po" 2>"$WORK/err" && fail "took a font table that is not there"
grep -qF "none.txt: cannot read" "$WORK/err" || { cat "$WORK/err" >&2; fail "no 'cannot read'"; }
echo "ok"
