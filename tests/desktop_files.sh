#!/usr/bin/env bash
# The desktop entry and the AppStream file in every language: the build merges each catalogue
# but English (the files' own language) into them with msgfmt, and keeps their Japanese as it
# stands. On a catalogue that translates every text (a made-up one, each text marked), every
# text of the template reaches both files under its language, so the texts the template lists
# are the ones msgfmt looks up; the merged files are valid; a catalogue msgfmt refuses stops
# the merge with its message and leaves the earlier file. The build's own files carry every
# built-in catalogue's name, summary and description.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$(dirname "$0")/.." && pwd)
for tool in msgfmt msgen msgfilter msgattrib msgexec desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-desktop.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

merge() {  # kind, template, po folder, output
  cmake -DMSGFMT="$(command -v msgfmt)" -DKIND="$1" -DTEMPLATE="$2" -DPO_DIR="$3" -DOUT="$4" \
    -P "$SRC/cmake/MergeTranslations.cmake" >"$WORK/merge.out" 2>&1
}
valid() {  # desktop, metainfo
  desktop-file-validate "$1" >"$WORK/validate.out" 2>&1 && ! grep -E "error|warning" "$WORK/validate.out" ||
    { cat "$WORK/validate.out"; fail "desktop-file-validate complains about $1"; }
  appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info "$2" \
    >"$WORK/validate.out" 2>&1 || { cat "$WORK/validate.out"; fail "appstreamcli refuses $2"; }
}

desktop_in=$SRC/data/tile9.desktop.in
metainfo_in=$BUILD/data/template/tile9.metainfo.xml
[ -f "$metainfo_in" ] || fail "no $metainfo_in: build first"

# The template's texts without a context: the desktop entry's and the AppStream file's.
awk '/^msgctxt / { context = 1 }
     /^msgid "/ { if (!context && $0 != "msgid \"\"") { sub(/^msgid "/, ""); sub(/"$/, ""); print }
                  context = 0 }' "$SRC/po/tile9.pot" >"$WORK/texts"
[ "$(wc -l <"$WORK/texts")" -ge 10 ] || fail "the template lists $(wc -l <"$WORK/texts") texts of the two files"

# A made-up German beside the real English: every text translated as "[de] " and the text.
mkdir "$WORK/po"
cp "$SRC/po/en.po" "$WORK/po/en.po"
msgen --no-wrap "$SRC/po/tile9.pot" | sed 's/^"Language: \\n"$/"Language: de\\n"/' |
  msgfilter --no-wrap -o "$WORK/po/de.po" sed -e 's/^/[de] /' 2>"$WORK/err" ||
  { cat "$WORK/err"; fail "cannot make the German fixture"; }
merge desktop "$desktop_in" "$WORK/po" "$WORK/tile9.desktop" || { cat "$WORK/merge.out"; fail "the desktop merge failed"; }
merge xml "$metainfo_in" "$WORK/po" "$WORK/tile9.metainfo.xml" || { cat "$WORK/merge.out"; fail "the metainfo merge failed"; }
valid "$WORK/tile9.desktop" "$WORK/tile9.metainfo.xml"
while IFS= read -r text; do
  grep -qxF -e "Name[de]=[de] $text" -e "GenericName[de]=[de] $text" -e "Comment[de]=[de] $text" \
    -e "Keywords[de]=[de] $text" "$WORK/tile9.desktop" ||
    grep -qF ">[de] $text</" "$WORK/tile9.metainfo.xml" ||
    fail "the German of '$text' is in neither merged file"
done <"$WORK/texts"
for key in Name GenericName Comment Keywords; do
  [ "$(grep -c "^$key\[de\]=\[de\] " "$WORK/tile9.desktop")" -eq 1 ] || fail "the desktop entry has no one German $key"
done
# English is the files' own: never merged in as a language of its own.
grep -q '\[en\]=\|xml:lang="en"' "$WORK/tile9.desktop" "$WORK/tile9.metainfo.xml" && fail "English merged in as a translation"
# The Japanese stays as the templates have it.
diff <(grep '\[ja\]=' "$desktop_in") <(grep '\[ja\]=' "$WORK/tile9.desktop") ||
  fail "the desktop entry's Japanese changed"
diff <(grep -c 'xml:lang="ja"' "$metainfo_in") <(grep -c 'xml:lang="ja"' "$WORK/tile9.metainfo.xml") &&
  grep -F 'xml:lang="ja"' "$metainfo_in" | sed 's/^ *//' | while IFS= read -r line; do
    grep -qF -- "$line" "$WORK/tile9.metainfo.xml" || { echo "$line"; exit 1; }
  done || fail "the metainfo's Japanese changed"

# A catalogue msgfmt refuses: the merge fails saying so, and the earlier file stays.
cp "$WORK/tile9.desktop" "$WORK/kept.desktop"
printf 'msgid "x"\nmsgstr "y\n' >>"$WORK/po/de.po"
merge desktop "$desktop_in" "$WORK/po" "$WORK/tile9.desktop" && fail "a broken catalogue merged"
grep -q "msgfmt --desktop cannot merge the catalogues into tile9.desktop" "$WORK/merge.out" ||
  { cat "$WORK/merge.out"; fail "no clear message for a broken catalogue"; }
cmp -s "$WORK/kept.desktop" "$WORK/tile9.desktop" || fail "a failed merge changed the earlier file"

# The build's files: each built-in catalogue but English names, sums up and describes the
# program in its language with each of those texts it translates (a new catalogue may have
# only some yet), the desktop entry under the key of the text's English.
valid "$BUILD/data/tile9.desktop" "$BUILD/data/tile9.metainfo.xml"
for po in "$SRC"/po/*.po; do
  language=$(basename "$po" .po)
  [ "$language" = en ] && continue
  # Each translated text without a context: its English, a tab, its translation, as gettext
  # reads them (escapes undone).
  msgattrib --translated --no-fuzzy "$po" | msgexec -i - sh -c \
    '[ -n "${MSGEXEC_MSGCTXT+set}" ] || [ -z "$MSGEXEC_MSGID" ] ||
       { printf "%s\t" "$MSGEXEC_MSGID"; cat; printf "\n"; }' >"$WORK/translated" ||
    fail "msgexec cannot read $po"
  while IFS=$'\t' read -r english text; do
    key=$(awk -v english="$english" '/^(Name|GenericName|Comment|Keywords)=/ &&
      substr($0, index($0, "=") + 1) == english { print substr($0, 1, index($0, "=") - 1); exit }' "$desktop_in")
    [ -z "$key" ] || grep -qxF -- "$key[$language]=$text" "$BUILD/data/tile9.desktop" ||
      fail "the desktop entry has not $key[$language]=$text"
    xml=$(printf '%s' "$text" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')
    english_xml=$(printf '%s' "$english" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')
    if tr -s ' \n' ' ' <"$metainfo_in" | grep -qF -- "> $english_xml </" ||
      grep -qF -- ">$english_xml</" "$metainfo_in"; then
      grep -qF -- " xml:lang=\"$language\">$xml</" "$BUILD/data/tile9.metainfo.xml" ||
        fail "the metainfo has not the $language text '$text'"
    elif [ -z "$key" ]; then
      fail "'$english' of po/$language.po is in neither file"
    fi
  done <"$WORK/translated"
done
echo "ok"
