#!/usr/bin/env bash
# The practice record's commands as a hostile user would meet them, without any display: a
# link, a folder, a FIFO or a device as the record is refused in one line with exit 1 (never a
# wait, never touching it); an output is written beside its target and renamed, so a full disk
# keeps the earlier file whole; the record is never its own output; a record far larger than
# the memory allowed is read in bounded memory; --report without a file writes where --forget
# finds it; --forget says what it did, for one child or for all; a class's report reads
# several records; the harness names the child and refuses a link too.
set -uo pipefail
source "$(dirname "$0")/window_lib.bash" "$1"
need timeout
# The lines are checked in English (tests/command_line.sh checks every language's help).
export LANGUAGE=en
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache HOME=$WORK/home TMPDIR=$WORK/tmp
mkdir -p "$WORK/tmp"
cd "$WORK" || fail "no work folder"

MIA='{"t":"2027-01-02T10:00:00.000+00:00","e":"enter","session":"aa","child":"Mia","x":"RunRaceGame"}'
LEO='{"t":"2027-01-02T10:00:01.000+00:00","e":"enter","session":"bb","child":"Leo","x":"RunRaceGame"}'

run() {  # the command's arguments; sets STATUS, output in $WORK/out and $WORK/err
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  STATUS=$?
}
# The command exited 1 with one line on stderr holding each of the words after it.
refused() {
  local what=$1
  shift
  [ "$STATUS" -eq 1 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] ||
    fail "$what: exit $STATUS, stderr: $(cat "$WORK/err")"
  for word in "$@"; do
    grep -qF -- "$word" "$WORK/err" || fail "$what: the line does not say '$word': $(cat "$WORK/err")"
  done
}

# Not a record: how to make it in a fresh folder (the record is ./place) | what the line says.
places=(
  "mkdir place && echo x >place/inside|folder"
  "mkfifo place|FIFO"
  "printf '%s\n' '$MIA' >real && ln -s real place|symbolic link"
  "ln -s /dev/null place|symbolic link"
)
commands=("--report page.html" "--export out.csv" "--export out.jsonl" "--forget"
  "--forget --child Mia" "--report")
for case in "${places[@]}"; do
  make=${case%%|*}
  why=${case#*|}
  for command in "${commands[@]}"; do
    rm -rf "$WORK/p" && mkdir "$WORK/p" && cd "$WORK/p" && eval "$make" || fail "cannot make: $make"
    # shellcheck disable=SC2086
    echo y | env -u DISPLAY timeout 20 "$TILE9_BIN" --record place $command >"$WORK/out" 2>"$WORK/err"
    STATUS=$?
    refused "$make: tile9 $command" "place" "$why"
    [ -e place ] || fail "$make: tile9 $command removed it"
    [ ! -e page.html ] && [ ! -e out.csv ] && [ ! -e out.jsonl ] ||
      fail "$make: tile9 $command wrote an output"
    [ ! -e real ] || [ "$(cat real)" = "$MIA" ] || fail "$make: the link's target changed"
    [ ! -d place ] || [ "$(cat place/inside)" = x ] || fail "$make: the folder's file changed"
  done
done
# A device named directly.
run "$TILE9_BIN" --record /dev/zero --export "$WORK/out.jsonl"
refused "the record /dev/zero" "/dev/zero" "device"
cd "$WORK" || exit 1

# A missing record is an empty one, and nothing to forget.
run "$TILE9_BIN" --record "$WORK/none.jsonl" --export "$WORK/none.csv"
[ "$STATUS" -eq 0 ] && [ "$(wc -l <"$WORK/none.csv")" -eq 1 ] || fail "export of no record: exit $STATUS"
echo y | "$TILE9_BIN" --record "$WORK/none.jsonl" --forget >"$WORK/out" 2>"$WORK/err"
[ $? -eq 0 ] && grep -q "nothing to remove" "$WORK/out" && [ ! -s "$WORK/err" ] ||
  fail "forget of no record: $(cat "$WORK/out" "$WORK/err")"

# The record is never its output, directly or through a link.
printf '%s\n%s\n' "$MIA" "$LEO" >"$WORK/r.jsonl"
cp "$WORK/r.jsonl" "$WORK/r.kept"
ln -s r.jsonl "$WORK/link.csv"
for out in r.jsonl link.csv; do
  for option in --export --report; do
    run "$TILE9_BIN" --record "$WORK/r.jsonl" "$option" "$WORK/$out"
    if [ "$option $out" = "--report r.jsonl" ]; then  # a page named as a record: a usage error
      [ "$STATUS" -eq 2 ] && grep -qF "r.jsonl" "$WORK/err" ||
        fail "tile9 --report r.jsonl: exit $STATUS"
    else
      refused "tile9 $option $out" "$out" "practice record"
    fi
    cmp -s "$WORK/r.jsonl" "$WORK/r.kept" || fail "tile9 $option $out changed the record"
  done
done
ln "$WORK/r.jsonl" "$WORK/r-page.html"
run "$TILE9_BIN" --report "$WORK/r-page.html" "$WORK/r.jsonl"
refused "a class's report over its record" "practice record itself"
rm "$WORK/r-page.html"
run "$TILE9_BIN" --report "$WORK/r.jsonl" "$WORK/leo.jsonl"
[ "$STATUS" -eq 2 ] || fail "a class's report with a record as its page: exit $STATUS"
cmp -s "$WORK/r.jsonl" "$WORK/r.kept" || fail "the class's report changed the record"

# One child's export, as kept or as CSV; a file of another kind is a command-line error.
run "$TILE9_BIN" --record "$WORK/r.jsonl" --child Leo --export "$WORK/leo.jsonl"
[ "$STATUS" -eq 0 ] && [ "$(cat "$WORK/leo.jsonl")" = "$LEO" ] || fail "Leo's export: $(cat "$WORK/leo.jsonl")"
run "$TILE9_BIN" --record "$WORK/r.jsonl" --export "$WORK/all.jsonl"
cmp -s "$WORK/all.jsonl" "$WORK/r.jsonl" || fail "the export as kept is not the record"
run "$TILE9_BIN" --record "$WORK/r.jsonl" --export "$WORK/r.txt"
[ "$STATUS" -eq 2 ] && grep -q "r.txt" "$WORK/err" && [ ! -e "$WORK/r.txt" ] || fail "export to .txt: exit $STATUS"
for name in "" " Mia" "$(printf 'a\tb')" "$(head -c 41 /dev/zero | tr '\0' a)"; do
  run "$TILE9_BIN" --child "$name" --export "$WORK/x.csv"
  [ "$STATUS" -eq 2 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ] && [ ! -e "$WORK/x.csv" ] ||
    fail "--child '$name': exit $STATUS, $(cat "$WORK/err")"
done

# A class's report of several records; a record named that is not there fails it.
run "$TILE9_BIN" --report "$WORK/class.html" "$WORK/r.jsonl" "$WORK/leo.jsonl"
[ "$STATUS" -eq 0 ] && grep -q "<html" "$WORK/class.html" || fail "class report: exit $STATUS, $(cat "$WORK/err")"
cp "$WORK/class.html" "$WORK/class.kept"
run "$TILE9_BIN" --report "$WORK/class.html" "$WORK/r.jsonl" "$WORK/absent.jsonl"
refused "a class's report with a missing record" "absent.jsonl"
cmp -s "$WORK/class.html" "$WORK/class.kept" || fail "a failed class's report changed the page"

# A full disk: the earlier output stays whole and nothing else is left beside it. A small
# tmpfs where one can be mounted, else a limit on the file size.
big=$WORK/big.jsonl
for i in $(seq 1 3000); do printf '%s\n%s\n' "$MIA" "$LEO"; done >"$big"
printf 'earlier,export\n' >"$WORK/full.csv"
full_disk() {  # the command with its output in a full folder; sets STATUS
  if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount -t tmpfs -o size=64k tile9 "$1" && cp "$2" "$1/" &&
      { cat /dev/zero >"$1/filler" 2>/dev/null; true; } && shift 2 &&
      "$@"; status=$?; ls -A "'"$WORK"'/disk" | grep -vx filler >"'"$WORK"'/left"; cat "'"$WORK"'/disk/full.csv" >"'"$WORK"'/after"; exit $status' \
      sh "$WORK/disk" "$WORK/full.csv" "$@" >"$WORK/out" 2>"$WORK/err"
    STATUS=$?
  else
    cp "$WORK/full.csv" "$WORK/disk/"
    prlimit --fsize=16 "$@" >"$WORK/out" 2>"$WORK/err"
    STATUS=$?
    ls -A "$WORK/disk" >"$WORK/left"
    cat "$WORK/disk/full.csv" >"$WORK/after"
  fi
}
mkdir -p "$WORK/disk"
for option in --export --report; do
  full_disk "$TILE9_BIN" --record "$big" "$option" "$WORK/disk/full.csv"
  refused "tile9 $option on a full disk" "full.csv"
  [ "$(cat "$WORK/left")" = "full.csv" ] || fail "tile9 $option on a full disk left: $(cat "$WORK/left")"
  cmp -s "$WORK/after" "$WORK/full.csv" || fail "tile9 $option on a full disk cut the earlier file"
done

# A record far larger than the memory allowed is read piece by piece; with too little memory
# to start reading, one line and exit 1, never an abort.
# AddressSanitizer reserves terabytes of address space and cannot start under ulimit -v, so
# a sanitizer build leaves this to the ordinary one; so does a build for another architecture,
# whose program is a launcher of qemu (scripts/cross.sh): qemu's own memory would count.
if grep -qa __asan_init "$TILE9_BIN"; then
  echo "record_commands: memory limits not tried under AddressSanitizer"
elif [ "$(head -c2 "$TILE9_BIN")" = "#!" ]; then
  echo "record_commands: memory limits not tried under an emulator"
else
  line='{"t":"2027-01-02T10:00:00.000+00:00","e":"bar","session":"aa","child":"Mia","len":4,"col":7,"hit":false,"speed":5}'
  yes "$line" | head -n 260000 >"$WORK/huge.jsonl"
  ( ulimit -v 200000 && exec "$TILE9_BIN" --record "$WORK/huge.jsonl" --export "$WORK/huge.csv" ) 2>"$WORK/err"
  STATUS=$?
  [ "$STATUS" -eq 0 ] && [ "$(wc -l <"$WORK/huge.csv")" -eq "$(($(wc -l <"$WORK/huge.jsonl") + 1))" ] ||
    fail "the CSV of a 30 MB record under 200 MB: exit $STATUS, $(cat "$WORK/err")"
  ( ulimit -v 200000 && exec "$TILE9_BIN" --record "$WORK/huge.jsonl" --report "$WORK/huge.html" ) 2>"$WORK/err"
  STATUS=$?
  [ "$STATUS" -eq 0 ] && grep -q "<html" "$WORK/huge.html" ||
    fail "the report of a 30 MB record under 200 MB: exit $STATUS, $(cat "$WORK/err")"
  rm -f "$WORK/huge.csv" "$WORK/huge.html"
  # The smallest limit under which the program starts, then one that a read's piece exceeds.
  for limit in 12000 16000 20000 24000 28000 32000 40000 48000 64000; do
    ( ulimit -v $limit && exec "$TILE9_BIN" --version ) >/dev/null 2>&1 && break
  done
  ( ulimit -v $((limit + 0)) && exec "$TILE9_BIN" --record "$WORK/huge.jsonl" --report "$WORK/huge.html" ) 2>"$WORK/err"
  STATUS=$?
  [ "$STATUS" -eq 0 ] || { [ "$STATUS" -eq 1 ] && [ "$(wc -l <"$WORK/err")" -eq 1 ]; } ||
    fail "the report with too little memory: exit $STATUS, $(cat "$WORK/err")"
  rm -f "$WORK/huge.jsonl" "$WORK/huge.html"
fi

# --report without a file writes into the cache's private folder, where --forget finds it.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\ncp "$1" "%s/opened.html"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
cp "$WORK/r.kept" "$WORK/r.jsonl"
PATH="$WORK/bin:$PATH" "$TILE9_BIN" --record "$WORK/r.jsonl" --report >"$WORK/out" 2>"$WORK/err" ||
  fail "tile9 --report: $(cat "$WORK/err")"
page=$(cat "$WORK/out")
case $page in "$XDG_CACHE_HOME/tile9/reports/tile9-report-"*.html) ;; *) fail "the page went to $page" ;; esac
cmp -s "$page" "$WORK/opened.html" || fail "the browser was not given the page"
[ "$(stat -c %a "$XDG_CACHE_HOME/tile9/reports")" = 700 ] && [ "$(stat -c %a "$XDG_CACHE_HOME/tile9")" = 700 ] ||
  fail "the report pages' folder is not private"
# Forgetting one child: the other's lines stay, and the pages go.
echo y | "$TILE9_BIN" --record "$WORK/r.jsonl" --forget --child Mia >"$WORK/out" 2>"$WORK/err"
[ $? -eq 0 ] && [ "$(cat "$WORK/r.jsonl")" = "$LEO" ] && grep -qF "r.jsonl: 1 line of Mia removed, 1 report page removed)" "$WORK/out" && grep -q "Remove the practice record of Mia?" "$WORK/out" ||
  fail "forget Mia: $(cat "$WORK/out" "$WORK/err")"
[ ! -e "$page" ] || fail "the report page stayed after forget"
echo y | "$TILE9_BIN" --record "$WORK/r.jsonl" --forget >"$WORK/out" 2>"$WORK/err"
[ $? -eq 0 ] && [ ! -e "$WORK/r.jsonl" ] && grep -qF "r.jsonl removed)" "$WORK/out" ||
  fail "forget: $(cat "$WORK/out" "$WORK/err")"
[ -z "$(find "$WORK" / -maxdepth 1 -name 'tile9-report-*.html' 2>/dev/null)" ] ||
  fail "a report page outside the cache's folder"
# The forget prompt in each language: its letters, its own yes-letter in either case and y
# remove the record, any other answer keeps it.
for entry in "es|[s/N]|s|removed" "fr|[o/N]|O|removed" "de|[j/N]|j|removed" "pt_BR|[s/N]|S|removed" \
  "fr|[o/N]|y|removed" "ko|[y/N]|y|removed" "zh_CN|[y/N]|s|kept" "es|[s/N]|n|kept" "de|[j/N]|s|kept"; do
  IFS='|' read -r lang keys answer outcome <<<"$entry"
  cp "$WORK/r.kept" "$WORK/f.jsonl"
  echo "$answer" | LANGUAGE=$lang "$TILE9_BIN" --record "$WORK/f.jsonl" --forget >"$WORK/out" 2>"$WORK/err"
  status=$?
  if [ -e "$WORK/f.jsonl" ]; then now=kept; else now=removed; fi
  [ $status -eq 0 ] && [ "$now" = "$outcome" ] && grep -qF "$keys" "$WORK/out" ||
    fail "forget in $lang answered '$answer': $now, expected $outcome, $keys: $(cat "$WORK/out" "$WORK/err")"
done
rm -f "$WORK/f.jsonl"

# The harness: its events name --child's child; a link as its record is a bad run (exit 2).
printf 'grph 1\nwait 1\ngrph 2\nwait 2\nkey Esc\nwait 1\n' >"$WORK/script"
run "$REPLAY_BIN" "$WORK/script" --out "$WORK/h" --record "$WORK/h.jsonl" --child "Ann"
[ "$STATUS" -eq 0 ] && [ -s "$WORK/h.jsonl" ] || fail "the harness with --child: exit $STATUS, $(cat "$WORK/err")"
[ "$(grep -vc '"child":"Ann"' "$WORK/h.jsonl")" -eq 0 ] || fail "a harness event without the child"
ln -s h.jsonl "$WORK/hl.jsonl"
run "$REPLAY_BIN" "$WORK/script" --out "$WORK/h2" --record "$WORK/hl.jsonl"
[ "$STATUS" -eq 2 ] && grep -q "symbolic link" "$WORK/err" || fail "the harness through a link: exit $STATUS"
run "$REPLAY_BIN" "$WORK/script" --out "$WORK/h3" --record "$WORK/h3.jsonl" --child ""
[ "$STATUS" -eq 2 ] && [ ! -e "$WORK/h3.jsonl" ] || fail "the harness with an empty child: exit $STATUS"
# Two runs at once appending to one record: every line whole, each run's events under its own
# session and child.
script2=$(for i in $(seq 1 40); do printf 'grph 1\nwait 1\ngrph 2\nwait 1\nkey 1\nwait 1\nkey Esc\nwait 1\n'; done)
printf '%s\n' "$script2" >"$WORK/script2"
"$REPLAY_BIN" "$WORK/script2" --out "$WORK/t1" --record "$WORK/two.jsonl" --child Ann 2>"$WORK/err1" &
first=$!
"$REPLAY_BIN" "$WORK/script2" --out "$WORK/t2" --record "$WORK/two.jsonl" --child Ben 2>"$WORK/err2" ||
  fail "the second run: $(cat "$WORK/err2")"
wait "$first" || fail "the first run: $(cat "$WORK/err1")"
ann=$(grep -c '"child":"Ann"' "$WORK/two.jsonl")
ben=$(grep -c '"child":"Ben"' "$WORK/two.jsonl")
[ "$ann" -gt 50 ] && [ "$ann" -eq "$ben" ] && [ "$((ann + ben))" -eq "$(wc -l <"$WORK/two.jsonl")" ] ||
  fail "two runs at once: $ann of Ann's and $ben of Ben's lines in $(wc -l <"$WORK/two.jsonl")"
[ "$(sed 's/.*"session":"\([0-9a-f]*\)".*/\1/' "$WORK/two.jsonl" | sort -u | wc -l)" -eq 2 ] ||
  fail "two runs at once: not two sessions"
run "$TILE9_BIN" --record "$WORK/two.jsonl" --export "$WORK/two.csv"
[ "$STATUS" -eq 0 ] && [ ! -s "$WORK/err" ] || fail "two runs' record has lines set aside: $(cat "$WORK/err")"

echo "the record's commands refuse what is not a record and never leave a cut file"
