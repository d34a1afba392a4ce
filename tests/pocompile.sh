#!/usr/bin/env bash
# The build's compiler of the catalogues on a small template of its own: what a catalogue says
# reaches the program's table as msgfmt reads it (escapes, strings run together, counted forms
# and the plural rule); each fault is refused with one line and exit code 1, the table of the run
# before kept; a write that fails (a size limit standing for a full disk) leaves the old table
# whole and no temporary file.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
POCOMPILE="$BUILD/tools/tile9-pocompile --font $BUILD/generated/font_cells.txt"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-pocompile.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

header='msgid ""
msgstr ""
"Project-Id-Version: tile9\n"
"PO-Revision-Date: 2027-01-02 00:00+0000\n"
"Last-Translator: test\n"
"Language-Team: test\n"
"Language: fr\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"'
entries() {  # the translations of the three texts: $1 the drill's, $2 and $3 the counted forms
  printf '\nmsgctxt "drill"\nmsgid "おわり"\nmsgstr %s\n' "$1"
  printf '\nmsgctxt "menu"\nmsgid "&1 たす"\nmsgstr "&1 Add"\n'
  printf '\nmsgctxt "report"\nmsgid "{1}\\t行"\nmsgid_plural "{1}\\t行"\nmsgstr[0] %s\nmsgstr[1] %s\n' "$2" "$3"
}
# The web page's text, which the browser lays out in its own fonts: its ↻ is no character of
# the built-in font.
{ echo "$header"; entries '""' '""' '""'; printf '\nmsgctxt "web page"\nmsgid "↻ まわす"\nmsgstr ""\n'; } >"$WORK/t.pot"
printf '# rooms\n10\ttext\tdrill\tおわり\n6\tcaption\tmenu\t&1 たす\n-\ttext\treport\t{1}\\t行\n-\ttext\tweb page\t↻ まわす\n' >"$WORK/t.rooms"
forms='"Plural-Forms: nplurals=2; plural=(n > 1);\n"'
good() { echo "$header"; echo "$forms"; entries '"Stop"' '"{1} \x41\101\r" "li" "ne"' '"{1} lines"'; }

good >"$WORK/fr.po"
$POCOMPILE "$WORK/t.pot" "$WORK/out.cpp" "$WORK/fr.po" 2>"$WORK/err" ||
  { cat "$WORK/err" >&2; fail "a good catalogue refused"; }
for want in '{"drill"sv, "おわり"sv, "Stop"sv}' '"{1}\011行"sv, "{1} AA\015line\000{1} lines"sv}' \
  '{"fr"sv, kMessages0, "(n > 1)"sv, 2}'; do
  grep -qF -- "$want" "$WORK/out.cpp" || { cat "$WORK/out.cpp" >&2; fail "no $want in the table"; }
done
cp "$WORK/out.cpp" "$WORK/before.cpp"
# The same catalogue in another charset means the same texts, a long one (past the converter's
# buffer) too; one whose bytes are not of the charset its header names is refused, naming the
# entry.
long=$(printf 'lines %.0s' {1..1000})
good | sed "s/{1} lines/{1} $long/" >"$WORK/fr.po"
$POCOMPILE "$WORK/t.pot" "$WORK/utf8.cpp" "$WORK/fr.po" 2>"$WORK/err" || { cat "$WORK/err" >&2; fail "a long text refused"; }
good | sed "s/{1} lines/{1} $long/; s/charset=UTF-8/charset=EUC-JP/" | iconv -f UTF-8 -t EUC-JP >"$WORK/fr.po"
$POCOMPILE "$WORK/t.pot" "$WORK/euc.cpp" "$WORK/fr.po" 2>"$WORK/err" ||
  { cat "$WORK/err" >&2; fail "a catalogue in EUC-JP refused"; }
cmp -s "$WORK/euc.cpp" "$WORK/utf8.cpp" || { diff "$WORK/euc.cpp" "$WORK/utf8.cpp" >&2; fail "a catalogue in EUC-JP compiled otherwise"; }
good | sed 's/charset=UTF-8/charset=ISO-2022-JP/' >"$WORK/fr.po"
$POCOMPILE "$WORK/t.pot" "$WORK/out.cpp" "$WORK/fr.po" 2>"$WORK/err" && fail "UTF-8 bytes taken as ISO-2022-JP"
grep -qF 'fr.po:14: not ISO-2022-JP text, as its header says' "$WORK/err" || { cat "$WORK/err" >&2; fail "UTF-8 bytes as ISO-2022-JP: not said"; }
cmp -s "$WORK/out.cpp" "$WORK/before.cpp" || fail "a refused charset changed the table"

# A catalogue with one fault: a sed edit of the good one | what its one line says.
faults=(
  's/^msgstr "Stop"/msgstr "A long way away"/|[drill] "おわり" -> "A long way away": takes 15 cells, room 10'
  's/^msgstr "&1 Add"/msgstr "Add"/|marks no access key'
  's/^msgctxt "drill"$/msgctxt "drill"\nmsgstr "x"/|syntax error'
  's/^msgstr\[0\] "{1} \\x41/msgstr[0] "{1} \\z/|invalid control sequence'
  's/^msgstr "Stop"/msgstr "St\\x07p"/|character U+7 is not in the built-in font'
  's/^msgstr "Stop"/msgstr "↻ Stop"/|character U+21bb is not in the built-in font'
  's/plural=(n > 1);/plural=n \/ 1001;/|Plural-Forms: plural=n / 1001: it gives form 3 for n = 3010, past its nplurals=2'
  's/plural=(n > 1);/plural=n + ;/|plural'
  's/nplurals=2/nplurals=3/|nplurals'
  's/^msgid_plural.*//; s/^msgstr\[0\] /msgstr /; s/^msgstr\[1\].*//|the template'"'"'s text is counted'
  's/^msgid "おわり"/msgid "はじめ"/|not in the template'
)
for case in "${faults[@]}"; do
  edit=${case%%|*}
  want=${case#*|}
  good | sed "$edit" >"$WORK/fr.po"
  good | cmp -s - "$WORK/fr.po" && fail "the edit '$edit' changed nothing"
  $POCOMPILE "$WORK/t.pot" "$WORK/out.cpp" "$WORK/fr.po" 2>"$WORK/err"
  status=$?
  [ "$status" -eq 1 ] || { cat "$WORK/err" >&2; fail "$edit: exit code $status, not 1"; }
  grep -qF -- "$want" "$WORK/err" || { cat "$WORK/err" >&2; fail "$edit: no '$want' in its message"; }
  # The fault's own line, then the count of faults (when the catalogue was read).
  [ "$(grep -vc '^tile9-pocompile: ' "$WORK/err")" -eq 1 ] || { cat "$WORK/err" >&2; fail "$edit: not one line"; }
  cmp -s "$WORK/out.cpp" "$WORK/before.cpp" || fail "$edit: the table of the run before changed"
done

# A counted text with a form untranslated is left out, as msgfmt leaves it out.
good | sed 's/^msgstr\[1\] "{1} lines"/msgstr[1] ""/' >"$WORK/fr.po"
$POCOMPILE "$WORK/t.pot" "$WORK/part.cpp" "$WORK/fr.po" 2>"$WORK/err" ||
  { cat "$WORK/err" >&2; fail "a partly translated text refused"; }
grep -qF '"Stop"sv' "$WORK/part.cpp" && ! grep -qF '"{1}\011行"' "$WORK/part.cpp" ||
  fail "a partly translated text in the table"

# Too few arguments: the usage, exit code 2.
$POCOMPILE "$WORK/t.pot" 2>"$WORK/err"
status=$?
[ "$status" -eq 2 ] && grep -q '^usage: tile9-pocompile' "$WORK/err" || fail "no usage: exit code $status"

good >"$WORK/fr.po"
grep -v 'おわり' "$WORK/t.rooms" >"$WORK/less.rooms" && cp "$WORK/t.pot" "$WORK/less.pot"
# A rooms file behind its template (after a merge) lets the build make the tables anew, saying so.
$POCOMPILE "$WORK/less.pot" "$WORK/less.cpp" "$WORK/fr.po" 2>"$WORK/err" ||
  { cat "$WORK/err" >&2; fail "a rooms file behind its template stopped the build"; }
grep -qF 'less.rooms has no room for 1 text of the template, [drill] "おわり", whose room goes unchecked' \
  "$WORK/err" && [ "$(wc -l <"$WORK/err")" -eq 1 ] || { cat "$WORK/err" >&2; fail "no room: not said in one line"; }
for bad in '10\ttext\tdrill' '1x\ttext\tdrill\tおわり' '10\tlabel\tdrill\tおわり' '\ttext\tdrill\tおわり'; do
  printf "$bad\n" >"$WORK/less.rooms"
  $POCOMPILE "$WORK/less.pot" "$WORK/out.cpp" "$WORK/fr.po" 2>"$WORK/err" && fail "a rooms line '$bad' accepted"
  grep -qF 'less.rooms:1: not ROOM, caption or text, CONTEXT, TEXT' "$WORK/err" ||
    { cat "$WORK/err" >&2; fail "a rooms line '$bad': not said"; }
done
rm "$WORK/less.rooms"
$POCOMPILE "$WORK/less.pot" "$WORK/out.cpp" "$WORK/fr.po" 2>"$WORK/err" && fail "a template without rooms accepted"
grep -qF 'less.rooms: cannot read' "$WORK/err" || { cat "$WORK/err" >&2; fail "no rooms: not said"; }

# A write that fails: the table before stays whole, no temporary file is left.
# Standard error through a pipe, which the size limit does not touch.
{ (ulimit -f 0; exec $POCOMPILE "$WORK/t.pot" "$WORK/out.cpp" "$WORK/fr.po") 2>&1 >/dev/null
  echo $? >"$WORK/status"; } | cat >"$WORK/err"
status=$(cat "$WORK/status")
[ "$status" -eq 1 ] || { cat "$WORK/err" >&2; fail "a failed write: exit code $status, not 1"; }
grep -qF "out.cpp: cannot write: File too large" "$WORK/err" || { cat "$WORK/err" >&2; fail "a failed write: not said"; }
[ "$(wc -l <"$WORK/err")" -eq 1 ] || { cat "$WORK/err" >&2; fail "a failed write: not one line"; }
cmp -s "$WORK/out.cpp" "$WORK/before.cpp" || fail "a failed write changed the table"
ls "$WORK" | grep -q '\.tmp' && fail "a failed write left its temporary file"
echo "ok"
