#!/usr/bin/env bash
# Runs the benchmarks and the window measurements and prints one table of figures, each with
# its budget (a figure over it is marked OVER) and beside the same figure of an earlier build
# when one is given.
#
#   scripts/bench.sh [BASELINE]   BASELINE: the source tree of the earlier build, built in
#                                 BASELINE/build (tile9, tile9-replay and their libraries)
#
# In-process figures come from Google Benchmark (bench/, the median of 5 repetitions); for the
# baseline the same benchmark sources are compiled against its libraries (a source that does
# not compile there, because what it measures did not exist, gives "-"). Window figures come
# from the program under a private Xvfb (no GPU): start to first picture, peak memory after the
# menu and a drill, and over 10 idle s at the menu and at a drill's Return prompt (once SDL's
# audio threads have ended, or after 5 s) its threads, their wakeups (context switches) per
# second and their CPU share (the scheduler's nanoseconds), once with SDL's dummy audio driver
# and once with the driver SDL chooses for a real sound server (a private PulseAudio with a
# null sink, when pulseaudio is installed); the audio driver SDL ran with is shown for each;
# and a recording key's picture under a sync slowed to 400 ms (the slowest of 4 keys).
# Whole-process medians of 5 runs.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BASE=${1:-}
RUNS=5
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-bench.XXXXXX")
XVFB_PID=""
PULSE_PID=""
cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  [ -n "$PULSE_PID" ] && kill "$PULSE_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Quiet when it works; ninja prints a failed build's errors on standard output, shown then.
cmake --build build --target tile9 tile9-replay tile9-bench >"$WORK/build.log" 2>&1 ||
  { cat "$WORK/build.log" >&2; echo "bench.sh: the build failed (its output above)" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print v[int((NR + 1) / 2)] }'; }

# --- The table's figures, in its order: a benchmark (BM_...) or a window figure (window:...),
# its label and its budget ("-": none), each figure's "over" mark from that budget. A
# benchmark's counter is BM_...:NAME_UNIT (peak_MB: in MB).
FIGURES="BM_AnHourOfASubtractionDrill|an hour of a drill (Return every 15 s)|10 ms
BM_AnHourAtADrillPrompt|an hour at a drill's Return prompt|-
BM_IdleTenMinutesAtTheMenu|ten minutes at the menu|-
BM_WholeFallingTileGame|whole falling-tile game, 16 hits, 3 shows|50 ms
BM_WholeFallingTileGameStepByStep|the same, counted steps one by one|-
BM_PlayFireworks|the first firework show|30 ms
BM_PlayFireworks2|the second firework show, over black|30 ms
BM_DropBarStep|a falling bar's step with its black-outs|50 us
BM_ComposeMenuFrame|compose a menu frame|50 us
BM_MenuFocusMove|a forms change (focus moved) with repaint|-
BM_MenuFocusMoveAndFrame|the change and its frame|-
BM_ComposeFrame|compose a drill frame|-
BM_PaintFullScreen|paint the whole screen|1 ms
BM_ScalePictureWindow2x|window: scale a changed picture, 2x|-
BM_ScalePictureFullScreen4K|window: the same, full screen on 4K|-
BM_ReportAYearOfDailyPractice|the practice report of a year of daily use|100 ms
BM_ReportOf200MBRecord|the practice report of a 200 MB record|2 s
BM_ReportOf200MBRecord:peak_MB|its peak memory (the whole process)|32 MB
BM_KeyToPictureRecordOnDisk|an event before its picture, synced in line|-
BM_KeyToPictureRecordOnDiskSyncAside|the same, synced aside (the window)|1 ms
BM_KeyToPictureSlowSyncAside|the same, a sync of 400 ms aside|1 ms
window:first|window: start to first picture|50 ms
window:memory|window: peak memory after menu and drill|30 MB
window:dummy.driver|window, SDL_AUDIODRIVER=dummy: audio driver|-
window:dummy.menu_threads|  threads at the menu|1
window:dummy.menu_wakeups|  wakeups at the menu|0.1 /s
window:dummy.menu_cpu|  CPU at the menu|0.3 % core
window:dummy.prompt_threads|  threads at a drill's Return prompt|1
window:dummy.prompt_wakeups|  wakeups at a drill's Return prompt|0.1 /s
window:dummy.prompt_cpu|  CPU at a drill's Return prompt|0.3 % core
window:real.driver|window, PulseAudio null sink: audio driver|-
window:real.menu_threads|  threads at the menu|1
window:real.menu_wakeups|  wakeups at the menu|0.1 /s
window:real.menu_cpu|  CPU at the menu|0.3 % core
window:real.prompt_threads|  threads at a drill's Return prompt|1
window:real.prompt_wakeups|  wakeups at a drill's Return prompt|0.1 /s
window:real.prompt_cpu|  CPU at a drill's Return prompt|0.3 % core
window:key_picture|window: a recording key's picture, 400 ms sync|5 ms"
# Units of the window figures, by their names' ends.
window_unit() {
  case $1 in
    first|key_picture) echo ms ;; memory) echo MB ;; *_cpu) echo "% core" ;; *_wakeups) echo /s ;; *) echo "" ;;
  esac
}

# --- In-process benchmarks: name -> median real time in the unit the benchmark reports.
filter=$(grep '^BM_' <<<"$FIGURES" | cut -d'|' -f1 | sed 's/:.*//' | sort -u | paste -sd'|')
run_bench() {  # binary -> "name value unit" lines, and "name:counter value unit" of counters
  "$1" --benchmark_filter="^($filter)\$" --benchmark_repetitions=$RUNS \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
    awk '$1 ~ /_median$/ {
      sub(/_median$/, "", $1); print $1, $2, $3
      for (i = 4; i <= NF; i++) {
        if (split($i, kv, "=") != 2) continue
        unit = kv[1]; sub(/^.*_/, "", unit)
        print $1 ":" kv[1], kv[2], unit
      }
    }'
}
run_bench build/tile9-bench >"$WORK/after.txt"
: >"$WORK/before.txt"
if [ -n "$BASE" ]; then
  for src in bench/*.cpp; do
    name=$(basename "$src" .cpp)
    if c++ -O2 -DNDEBUG -std=c++20 -I"$BASE/src" -I"$BASE/tools" -I"$ROOT/tests" "$src" \
        -Wl,--start-group "$BASE"/build/libtile9*.a -Wl,--end-group -lpng -lbenchmark \
        -lbenchmark_main -lpthread -o "$WORK/base-$name" 2>/dev/null; then
      run_bench "$WORK/base-$name" >>"$WORK/before.txt"
    fi
  done
fi

# --- Window measurements under a private X server.
need_x=1
for tool in Xvfb xdotool c++; do command -v "$tool" >/dev/null || need_x=0; done
if [ $need_x = 1 ]; then
  c++ -O2 -o "$WORK/first_picture" bench/window_probe/first_picture.cpp -lX11 || need_x=0
fi
if [ $need_x = 1 ]; then
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$WORK/display")"
fi

# A real audio driver without a sound card: a private PulseAudio server playing into a null
# sink, in real time as a card would. Sets PULSE_SERVER for the window's runs.
real_sound=0
if [ $need_x = 1 ] && command -v pulseaudio >/dev/null; then
  mkdir -m 700 "$WORK/pulse"
  HOME="$WORK/pulse" XDG_RUNTIME_DIR="$WORK/pulse" XDG_CONFIG_HOME="$WORK/pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L module-null-sink -L "module-native-protocol-unix socket=$WORK/pulse/native auth-anonymous=1" \
    >"$WORK/pulse.log" 2>&1 &
  PULSE_PID=$!
  for _ in $(seq 100); do [ -S "$WORK/pulse/native" ] && break; sleep 0.1; done
  [ -S "$WORK/pulse/native" ] && real_sound=1
fi

# Over $2 idle seconds of process $1: "CPU-percent wakeups-per-second threads", from the
# scheduler's nanoseconds on the CPU and the context switches, summed over its threads; "-"
# when its threads changed meanwhile (an ended thread's figures leave the sums).
idle_figures() {  # pid seconds
  local tasks0 tasks1 a b t0 t1
  sums() {
    awk 'FNR == 1 && FILENAME ~ /schedstat$/ { ns += $1 }
         /ctxt_switches/ { switches += $2 }
         END { print ns, switches }' /proc/"$1"/task/*/schedstat /proc/"$1"/task/*/status
  }
  tasks0=$(ls "/proc/$1/task"); a=$(sums "$1"); t0=$(date +%s.%N)
  sleep "$2"
  tasks1=$(ls "/proc/$1/task"); b=$(sums "$1"); t1=$(date +%s.%N)
  [ "$tasks0" = "$tasks1" ] || { echo - - -; return; }
  awk -v a="$a" -v b="$b" -v s="$t0" -v e="$t1" -v n="$(wc -l <<<"$tasks1")" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%.3f %.1f %d\n", 100 * (y[1] - x[1]) / 1e9 / (e - s), (y[2] - x[2]) / (e - s), n
  }'
}

# Waits until process $1 has no thread of SDL's audio (SDLAudio..., SDLHotplug..., PulseHotplug):
# its device closes once quiet, a moment after the last sound. At most 5 s: an earlier build
# may keep them.
audio_rest() {  # pid
  for _ in $(seq 25); do
    grep -qsE '^(SDL|Pulse)' /proc/"$1"/task/*/comm || return 0
    sleep 0.2
  done
}

# One idle stretch of process $1 at place $2 (menu, prompt): appends its figures to
# $WORK/$3.$2_cpu, _wakeups and _threads.
idle_place() {  # pid place prefix
  local f
  audio_rest "$1"
  read -r -a f <<<"$(idle_figures "$1" 10)"
  [ "${f[0]}" = - ] && return
  echo "${f[0]}" >>"$WORK/$3.$2_cpu"
  echo "${f[1]}" >>"$WORK/$3.$2_wakeups"
  echo "${f[2]}" >>"$WORK/$3.$2_threads"
}

# One run of the window program $1 with its default settings and the audio setup $3 (dummy,
# real): appends to $WORK/$2.* (start to first picture and memory) and $WORK/$2.$3.*
measure_window() {
  local out pid wid audio=()
  case $3 in
    dummy) audio=(SDL_AUDIODRIVER=dummy) ;;
    real) audio=(PULSE_SERVER="unix:$WORK/pulse/native") ;;
  esac
  : >"$WORK/audio.log"
  out=$(env "${audio[@]}" TILE9_AUDIO_LOG="$WORK/audio.log" XDG_RUNTIME_DIR="$WORK" \
        XDG_DATA_HOME="$WORK/data" "$WORK/first_picture" 4 4 "$1") || return
  pid=${out% *}
  if [ "$3" = dummy ]; then echo "${out#* }" >>"$WORK/$2.first"; fi
  sleep 2
  idle_place "$pid" menu "$2.$3"
  wid=$(xdotool search --onlyvisible --class tile9 2>/dev/null | head -n1)
  if [ -n "$wid" ]; then
    xdotool windowfocus --sync "$wid" key alt+2 2>/dev/null
    sleep 3  # calibration and the first question: then the Return prompt
    idle_place "$pid" prompt "$2.$3"
  fi
  if [ "$3" = dummy ]; then awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status" >>"$WORK/$2.memory"; fi
  # The driver of the device's last open ("?": a program that does not write TILE9_AUDIO_LOG).
  tail -n1 "$WORK/audio.log" | grep . >>"$WORK/$2.$3.driver" || echo "?" >>"$WORK/$2.$3.driver"
  kill "$pid" 2>/dev/null
  # Gone, or a zombie: the probe that started it has left, so nobody here reaps it.
  while [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
    sleep 0.05
  done
}
if [ $need_x = 1 ]; then
  for _ in $(seq $RUNS); do
    for audio in dummy real; do
      [ $audio = real ] && [ $real_sound = 0 ] && continue
      measure_window "$ROOT/build/tile9" after $audio
      [ -n "$BASE" ] && measure_window "$BASE/build/tile9" before $audio
    done
  done
fi

# A recording key's picture on a slow disk: the window under bench/window_probe/slow_sync.c,
# every fdatasync and fsync 400 ms longer, in the complement exercise with numbers, where 5 is
# never the friend: each press is a wrong answer, an event of the record and at once the hint's
# picture. key_to_picture presses it when the picture has stood still for 2.5 s and times the
# picture's first change; a run's figure is its slowest key, none unless each key's sync was
# slowed.
measure_key_picture() {  # program name -> appends to $WORK/$2.key_picture
  local out pid wid syncs=$WORK/$2.syncs
  : >"$syncs"
  out=$(XDG_RUNTIME_DIR="$WORK" XDG_DATA_HOME="$WORK/data" SLOW_SYNC_LOG="$syncs" \
    "$WORK/first_picture" 4 4 env LD_PRELOAD="$WORK/slow_sync.so" "$1") || return
  pid=${out% *}
  sleep 1
  wid=$(xdotool search --onlyvisible --class tile9 2>/dev/null | head -n1)
  if [ -n "$wid" ]; then
    xdotool windowfocus --sync "$wid" key --delay 100 alt+1 alt+2 2>/dev/null
    sleep 3  # the exercise's first question
    : >"$syncs"  # from here, each key's own sync
    "$WORK/key_to_picture" "$wid" 5 4 2500 >"$WORK/$2.keys" && [ "$(wc -c <"$syncs")" -ge 4 ] &&
      awk '$1 > m { m = $1 } END { print m }' "$WORK/$2.keys" >>"$WORK/$2.key_picture"
  fi
  kill "$pid" 2>/dev/null
  while [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
    sleep 0.05
  done
}
if [ $need_x = 1 ] &&
    cc -O2 -shared -fPIC -o "$WORK/slow_sync.so" bench/window_probe/slow_sync.c -ldl &&
    c++ -O2 -o "$WORK/key_to_picture" bench/window_probe/key_to_picture.cpp -lX11 -lXtst -lXdamage; then
  for _ in $(seq $RUNS); do
    measure_key_picture "$ROOT/build/tile9" after
    [ -n "$BASE" ] && measure_key_picture "$BASE/build/tile9" before
  done
fi

# --- The table.
bench_value() { awk -v n="$2" '$1 == n { print $2; exit }' "$WORK/$1.txt"; }
bench_unit() { awk -v n="$1" '$1 == n { print $3; exit }' "$WORK/after.txt"; }
window_value() {
  [ -s "$WORK/$1.$2" ] || { echo -; return; }
  case $2 in
    *.driver) sort "$WORK/$1.$2" | uniq -c | sort -rn | awk '{ print $2; exit }' ;;  # the most common
    *) median <"$WORK/$1.$2" ;;
  esac
}
# "over" when VALUE (in UNIT) is above BUDGET ("number unit"); times compare across units.
over_budget() {  # value unit budget
  awk -v v="$1" -v u="$2" -v b="$3" 'BEGIN {
    scale["ns"] = 1; scale["us"] = 1e3; scale["ms"] = 1e6; scale["s"] = 1e9
    n = split(b, part, " "); bv = part[1]; bu = substr(b, length(bv) + 2)
    if (v == "-" || bv == "" || b == "-") exit
    if (u in scale && bu in scale) { v *= scale[u]; bv *= scale[bu] }
    else if (u != bu) { print "unit?"; exit }
    if (v + 0 > bv + 0) print "OVER"
  }'
}

printf '%-46s %12s %12s %12s  %-7s %s\n' "figure" "before" "after" "budget" "unit" ""
over=0
while IFS='|' read -r key label budget; do
  case $key in
    BM_*)
      after=$(bench_value after "$key"); before=$(bench_value before "$key")
      unit=$(bench_unit "$key") ;;
    window:*)
      [ $need_x = 1 ] || continue
      after=$(window_value after "${key#window:}"); before=$(window_value before "${key#window:}")
      unit=$(window_unit "${key#window:}") ;;
  esac
  mark=$(over_budget "${after:--}" "$unit" "$budget")
  [ "$mark" = OVER ] && over=$((over + 1))
  printf '%-46s %12s %12s %12s  %-7s %s\n' "$label" "${before:--}" "${after:--}" "$budget" "$unit" "$mark"
done <<<"$FIGURES"
[ $need_x = 1 ] || echo "(window figures skipped: Xvfb, xdotool or a compiler is missing)"
[ $need_x = 0 ] || [ $real_sound = 1 ] ||
  echo "(no sound server for the real driver's figures: scripts/install-deps.sh --tests brings pulseaudio)"
if [ $over -gt 0 ]; then
  echo "$over figure(s) over budget (marked OVER)"
else
  echo "every figure within its budget"
fi
