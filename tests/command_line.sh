#!/usr/bin/env bash
# The window program's command line, without any display: --help, -h and --version answer on
# stdout in one short screen (at most 24 lines of at most 80 columns) and exit 0 before a
# window is tried; anything else gets one line on stderr, quoting at most 80 characters of the
# argument with its control bytes escaped, and exit code 2. The harness answers
# --help and --version too. Both versions are the project's.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $BUILD/CMakeCache.txt"

run() {  # program, then its arguments; sets STATUS, output in $WORK/out and $WORK/err
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$@" >"$WORK/out" 2>"$WORK/err"
  STATUS=$?
}

# The help in every language the program has (Japanese, and each built-in catalogue): its
# first line names the version and the window's title in that language; it fits one screen, at
# most 24 lines of at most 80 columns (a Japanese, Chinese or Korean character taking two); a
# translation leaves no Japanese kana in it. The locale names the language, as a desktop's does.
languages=(ja)
for po in "$TESTS"/../po/*.po; do languages+=("$(basename "$po" .po)"); done
for language in "${languages[@]}"; do
  title=タイルで　ひきざん
  if [ "$language" != ja ]; then
    # The catalogue's title of the window, as the po file has it, or English's while it has
    # none: the terminal falls back to English.
    for po in "$language" en; do
      translated=$(awk -v id="msgid \"$title\"" '
        $0 == "msgctxt \"window\"" { context = 1; next }
        context && $0 == id { getline; sub(/^msgstr "/, ""); sub(/"$/, ""); print; exit }
        { context = 0 }' "$TESTS/../po/$po.po")
      [ -z "$translated" ] || break
    done
    title=${translated:-$title}
  fi
  for args in --help -h; do
    run env LC_ALL="$language.UTF-8" "$TILE9_BIN" "$args"
    what="LC_ALL=$language.UTF-8 tile9 $args"
    [ "$STATUS" -eq 0 ] || fail "$what: exit code $STATUS, not 0"
    [ ! -s "$WORK/err" ] || { cat "$WORK/err"; fail "$what: output on stderr"; }
    [ "$(head -n1 "$WORK/out")" = "tile9 $version: $title" ] ||
      fail "$what: first line '$(head -n1 "$WORK/out")', not 'tile9 $version: $title'"
    lines=$(wc -l <"$WORK/out")
    [ "$lines" -le 24 ] || fail "$what: $lines lines, more than one screen"
    widest=$(LC_ALL=C.UTF-8 wc -L <"$WORK/out")
    [ "$widest" -le 80 ] || fail "$what: a line of $widest columns"
    grep -q -- "--version" "$WORK/out" || fail "$what does not name --version"
    if [ "$language" != ja ] && LC_ALL=C.UTF-8 grep -qP '[\x{3041}-\x{30FF}]' "$WORK/out"; then
      fail "$what: Japanese left in it: $(LC_ALL=C.UTF-8 grep -P '[\x{3041}-\x{30FF}]' "$WORK/out")"
    fi
  done
done
# --version: the same in every language.
for args in --version "--version --help"; do
  # shellcheck disable=SC2086
  run "$TILE9_BIN" $args
  [ "$STATUS" -eq 0 ] && [ ! -s "$WORK/err" ] && [ "$(cat "$WORK/out")" = "tile9 $version" ] ||
    fail "tile9 $args: exit code $STATUS, '$(cat "$WORK/out" "$WORK/err")'"
done

# Refusals: one line naming the argument, nothing on stdout, exit code 2 (in Japanese, and in
# English, where the line is the catalogue's).
refusals=("--bogus" "game.bas" "-" "--help --bogus" "--versio" "-v" "--record" "--export"
  "--report --forget" "--export a.csv --report" "--child" "--export a.txt" "--export a.csv b.jsonl"
  "--report a.html b.jsonl --record" "--report a.html b.jsonl --child" "--report b.jsonl")
for case in "${refusals[@]/#/ja|}" "${refusals[@]/#/en|}"; do
  language=${case%%|*}
  args=${case#*|}
  # shellcheck disable=SC2086
  run env LC_ALL="$language.UTF-8" "$TILE9_BIN" $args
  [ "$STATUS" -eq 2 ] || fail "tile9 $args: exit code $STATUS, not 2"
  [ ! -s "$WORK/out" ] || fail "tile9 $args: output on stdout"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || { cat "$WORK/err"; fail "tile9 $args: not one line on stderr"; }
  bad=${args##* }
  grep -qF -- "'$bad'" "$WORK/err" || { cat "$WORK/err"; fail "tile9 $args: the line does not name '$bad'"; }
  # Japanese has kana, English none.
  kana=$(LC_ALL=C.UTF-8 grep -cP '[\x{3041}-\x{30FF}]' "$WORK/err")
  [ "$kana" -eq "$([ "$language" = ja ] && echo 1 || echo 0)" ] ||
    fail "LC_ALL=$language.UTF-8 tile9 $args: not in its language: $(cat "$WORK/err")"
done

# The terminal's language: English where the locale gives Japanese only by default (none, C,
# POSIX, a language without a catalogue), since a C terminal and a packager's tools (help2man)
# cannot show Japanese; Japanese where the locale or LANGUAGE names it. The help, a refusal and
# the forget prompt alike; what a catalogue lacks is English too, unless LANGUAGE names Japanese
# after it. Each case: the locale variables, then the language expected.
terminals=("|en" "LC_ALL=C|en" "LANG=C.UTF-8|en" "LANG=POSIX|en" "LC_ALL=C LANGUAGE=ja|en" "LANG=zz_ZZ.UTF-8|en"
  "LANG=zz_ZZ.UTF-8 LANGUAGE=zz|en" "LANG=ja_JP.UTF-8|ja" "LC_MESSAGES=ja_JP.UTF-8|ja"
  "LANG=en_US.UTF-8 LANGUAGE=ja|ja" "LANG=zz_ZZ.UTF-8 LANGUAGE=zz:ja:en|ja"
  "LANG=ja_JP.UTF-8 LANGUAGE=en|en")
for case in "${terminals[@]}"; do
  variables=${case%|*}
  expected=${case##*|}
  for args in --help --bogus "--record $WORK/none.jsonl --forget"; do
    what="${variables:-no locale} tile9 $args"
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE $variables \
      timeout 60 "$TILE9_BIN" $args </dev/null >"$WORK/out" 2>"$WORK/err"
    kana=$(cat "$WORK/out" "$WORK/err" | LC_ALL=C.UTF-8 grep -cP '[\x{3041}-\x{30FF}]')
    [ -s "$WORK/out" ] || [ -s "$WORK/err" ] || fail "$what: said nothing"
    if [ "$expected" = ja ]; then
      [ "$kana" -gt 0 ] || fail "$what: not in Japanese: $(cat "$WORK/out" "$WORK/err")"
    else
      [ "$kana" -eq 0 ] || fail "$what: Japanese on the terminal: $(cat "$WORK/out" "$WORK/err")"
    fi
  done
done

# An argument is quoted safely: control bytes escaped, at most 80 characters of it.
run "$TILE9_BIN" "$(printf 'x\033[2J\a')"
[ "$STATUS" -eq 2 ] && grep -qF "'x\x1b[2J\x07'" "$WORK/err" ||
  { cat -v "$WORK/err"; fail "tile9 ESC[2J BEL: exit $STATUS, not quoted escaped"; }
run "$TILE9_BIN" "$(head -c 100000 /dev/zero | tr '\0' a)"
[ "$STATUS" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && [ "$(wc -c <"$WORK/err")" -lt 200 ] &&
  grep -qF "'$(head -c 80 /dev/zero | tr '\0' a)...'" "$WORK/err" ||
  fail "tile9 with a 100 kB argument: exit $STATUS, $(wc -c <"$WORK/err") bytes on stderr"

run "$REPLAY_BIN" --version
[ "$STATUS" -eq 0 ] && [ "$(cat "$WORK/out")" = "tile9-replay $version" ] ||
  fail "tile9-replay --version: exit $STATUS, '$(cat "$WORK/out")'"
run "$REPLAY_BIN" --help
[ "$STATUS" -eq 0 ] && grep -q "^usage: tile9-replay SCRIPT --out DIR" "$WORK/out" ||
  fail "tile9-replay --help: exit $STATUS, no usage line"
"$REPLAY_BIN" --help >/dev/full 2>"$WORK/err"
STATUS=$?
[ "$STATUS" -eq 1 ] && grep -q "cannot write on standard output" "$WORK/err" ||
  fail "tile9-replay --help into a full output: exit $STATUS, not 1 with a message"
echo "command lines answered"
