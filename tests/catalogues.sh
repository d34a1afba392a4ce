#!/usr/bin/env bash
# The translations: GNU gettext accepts the template and every catalogue, and every catalogue is
# merged with the template as the program's text tables make it now; the build's check refuses
# a translation that passes its room, uses a character outside the font's set, drops its
# caption's access key or belongs to no text, naming the text and its width; and the harness
# speaks the language the locale variables name. A catalogue may leave texts untranslated:
# they show in the next language LANGUAGE names, or in Japanese.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
for tool in msgfmt msgcmp; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "FAIL: $tool is not installed: scripts/install-deps.sh brings it" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-po.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$BUILD/tile9-texts" "$SRC/src/frontends/web/page_texts.tsv" "$WORK/tile9.rooms" >"$WORK/tile9.pot" ||
  fail "tile9-texts failed"
for made in tile9.pot tile9.rooms; do
  diff -u "$SRC/po/$made" "$WORK/$made" >"$WORK/made.diff" ||
    { head -40 "$WORK/made.diff" >&2; fail "po/$made is not the program's texts now: run scripts/update-po.sh"; }
done

for po in "$SRC"/po/*.po "$SRC/po/tile9.pot"; do
  msgfmt --check -o /dev/null "$po" 2>"$WORK/msgfmt.err" ||
    { cat "$WORK/msgfmt.err" >&2; fail "msgfmt --check refuses $po"; }
done
# msgcmp: each catalogue has every text of the template, translated, fuzzy or not yet (one the
# template lacks the build refuses, below); its statistics are printed for the record.
for po in "$SRC"/po/*.po; do
  [ -e "$po" ] || continue
  msgcmp --use-fuzzy --use-untranslated "$po" "$SRC/po/tile9.pot" 2>"$WORK/msgcmp.err" ||
    { head -20 "$WORK/msgcmp.err" >&2; fail "$po is not merged with the template: run scripts/update-po.sh"; }
  echo "$(basename "$po"): $(LC_ALL=C msgfmt --statistics -o /dev/null "$po" 2>&1)"
done

# The build's check, on copies of the English catalogue with one fault each (its texts are the
# edits' anchors):
# the fault's sed edit | what the message must say.
POCOMPILE="$BUILD/tools/tile9-pocompile --font $BUILD/generated/font_cells.txt"
faults=(
  '0,/^msgstr "Stop: \[Esc\]"$/s//msgstr "Stop the game now: [Esc]"/|[drill] "終了→[ESC]" -> "Stop the game now: [Esc]": takes 24 cells, room 21'
  's/^msgstr "&3)Back"$/msgstr "\&3)Go back"/|[Sp_s] "&3)戻る" -> "&3)Go back": takes 9 cells, room 8'
  's/^msgstr "You win!"$/msgstr "You win! ☃"/|character U+2603 is not in the built-in font'"'"'s set'
  's/^msgid "あなたの　かち！"$/msgid "あなたの　まけ！"/|not in the template'
  's/^msgstr "&E End"$/msgstr "End"/|[T_sum_1] "&E おわり" -> "End": marks no access key'
)
for case in "${faults[@]}"; do
  edit=${case%%|*}
  want=${case#*|}
  sed "$edit" "$SRC/po/en.po" >"$WORK/en.po"
  cmp -s "$WORK/en.po" "$SRC/po/en.po" && fail "the edit '$edit' changed nothing"
  if $POCOMPILE "$SRC/po/tile9.pot" "$WORK/out.cpp" "$WORK/en.po" 2>"$WORK/err"; then
    fail "tile9-pocompile accepted: $edit"
  fi
  grep -qF -- "$want" "$WORK/err" || { cat "$WORK/err" >&2; fail "no '$want' in its message"; }
done
# The double "&&" is one cell: "&3)A&&B" is 6 cells, and fits the room of 9.
sed 's/^msgstr "&3)Back"$/msgstr "\&3)A\&\&B"/' "$SRC/po/en.po" >"$WORK/en.po"
$POCOMPILE "$SRC/po/tile9.pot" "$WORK/out.cpp" "$WORK/en.po" 2>"$WORK/err" ||
  { cat "$WORK/err" >&2; fail "tile9-pocompile refused a caption that fits"; }

# The harness follows the locale variables: LANGUAGE | LC_ALL | LANG | the menu's first button.
# "qaa" (ISO 639's first code for local use) names a language without a catalogue; each
# catalogue is chosen by its own locale, and shows its menu's first button if it has one.
printf 'wait 1\nshot menu\n' >"$WORK/script.txt"
none=qaa
while [ -e "$SRC/po/$none.po" ]; do none=${none%?}$(printf '%s' "${none: -1}" | tr a-y b-z); done
choices=(
  "||en_US.UTF-8|1 Friends of 5"
  "||ja_JP.UTF-8|1 ５の　ほすう"
  "|||1 ５の　ほすう"
  "$none:en||${none}_QA.UTF-8|1 Friends of 5"
  "en||C|1 ５の　ほすう"
  "|ja_JP.UTF-8|en_US.UTF-8|1 ５の　ほすう"
)
for po in "$SRC"/po/*.po; do
  [ -e "$po" ] || continue
  button=$(awk '/^msgid "&1 ５の　ほすう"$/ { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print }' "$po")
  button=${button/&/}
  choices+=("||$(basename "$po" .po).UTF-8|${button:-1 ５の　ほすう}")
done
for case in "${choices[@]}"; do
  IFS='|' read -r language lcall lang want <<<"$case"
  rm -rf "$WORK/out"
  env -u LC_MESSAGES LANGUAGE="$language" LC_ALL="$lcall" LANG="$lang" \
    "$BUILD/tile9-replay" "$WORK/script.txt" --out "$WORK/out" || fail "tile9-replay failed"
  grep -qF -- "$want" "$WORK/out/menu.txt" ||
    fail "LANGUAGE=$language LC_ALL=$lcall LANG=$lang: no '$want' on the menu"
done
echo "ok"
