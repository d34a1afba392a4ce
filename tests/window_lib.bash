# Shared by the window tests (tests/window_*.sh): a private X server, the program in it, and
# screenshots compared with the headless harness's shots. Source it with the build dir in $1.
# Every wait polls against a generous deadline, so a slow, busy machine only makes it slower.

BUILD=$(cd "$1" && pwd)
# The programs under test: the build's, unless a test points these at other copies.
TILE9_BIN=$BUILD/tile9
REPLAY_BIN=$BUILD/tile9-replay
TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tile9-window.XXXXXX")
XVFB_PID=""
TILE9_PID=""
WID=""

cleanup() {
  [ -n "$TILE9_PID" ] && kill "$TILE9_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Reports a failure and keeps the pictures in the build dir for a look.
fail() {
  echo "FAIL: $*" >&2
  local keep="$BUILD/window-test-output/$(basename "$0" .sh)"
  rm -rf "$keep" && mkdir -p "$keep" && cp "$WORK"/*.png "$keep"/ 2>/dev/null &&
    echo "pictures kept in $keep" >&2
  [ -s "$WORK/tile9.err" ] && { echo "--- tile9 stderr:" >&2; cat "$WORK/tile9.err" >&2; }
  exit 1
}

# Fails with one line naming the scripts/install-deps.sh group that brings a missing tool;
# exits 77 (skipped) when the build has no window program.
need() {
  local group
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    case "$tool" in
      c++|cmake|cpack|dpkg-*|msgfmt|msgcmp) group="" ;;
      node|npm|em++|emcmake) group=" --web" ;;
      *) group=" --tests" ;;
    esac
    echo "FAIL: $tool is not installed: scripts/install-deps.sh$group brings it" >&2
    exit 1
  done
  [ -x "$TILE9_BIN" ] || { echo "skipped: $TILE9_BIN was not built (TILE9_WINDOW=OFF)"; exit 77; }
}

# Starts Xvfb on a free display (it picks the number itself) and exports DISPLAY.
start_xvfb() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local deadline=$((SECONDS + 60))
  until [ -s "$WORK/display" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || { cat "$WORK/xvfb.log" >&2; fail "Xvfb did not start"; }
    [ $SECONDS -lt $deadline ] || fail "Xvfb gave no display number within 60 s"
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
}

# Starts the program at a fixed window scale ($1), with more environment settings after it
# (NAME=VALUE), and waits for its window; sets WID. Sound goes to SDL's dummy driver; the
# practice record to $WORK/data, never into the user's own.
start_tile9() {
  local scale=$1
  shift
  env SDL_AUDIODRIVER=dummy TILE9_SCALE="$scale" XDG_RUNTIME_DIR="$WORK" XDG_DATA_HOME="$WORK/data" \
    XDG_CONFIG_HOME="$WORK/config" \
    "$@" "$TILE9_BIN" \
    >"$WORK/tile9.out" 2>"$WORK/tile9.err" &
  TILE9_PID=$!
  WID=$(timeout 60 xdotool search --sync --onlyvisible --class tile9 2>/dev/null | head -n1)
  [ -n "$WID" ] || fail "no tile9 window within 60 s"
  timeout 60 xdotool windowfocus --sync "$WID" || fail "cannot focus the window"
}

# Waits up to 60 s for the program to end; its exit code in $TILE9_STATUS.
wait_tile9_end() {
  local deadline=$((SECONDS + 60))
  while kill -0 "$TILE9_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "tile9 still running 60 s after it was closed"
    sleep 0.1
  done
  wait "$TILE9_PID"
  TILE9_STATUS=$?
  TILE9_PID=""
}

# Runs a replay script ($1: its text) and leaves its shots in $WORK/replay.
replay() {
  printf '%s\n' "$1" >"$WORK/script.txt"
  rm -rf "$WORK/replay"
  "$REPLAY_BIN" "$WORK/script.txt" --out "$WORK/replay" || fail "tile9-replay failed"
}

# A replay shot ($1) enlarged to the window scale ($2) with sharp pixels, as $WORK/$1.want.png.
expect_shot() {
  convert "$WORK/replay/$1.png" -sample "$((640 * $2))x$((400 * $2))!" "$WORK/$1.want.png" ||
    fail "cannot scale the shot $1"
}

# The window's picture now, as $WORK/$1.png.
screenshot() {
  import -window "$WID" "png:$WORK/$1.png" 2>/dev/null
}

# Retries until the window shows the picture $WORK/$1.want.png pixel for pixel (60 s).
wait_for_picture() {
  local want="$WORK/$1.want.png" diff deadline=$((SECONDS + 60))
  for (( ; ; )); do
    if screenshot "$1.got"; then
      diff=$(compare -metric AE "$want" "$WORK/$1.got.png" null: 2>&1)
      [ "$diff" = "0" ] && return 0
    fi
    kill -0 "$TILE9_PID" 2>/dev/null || fail "tile9 ended while waiting for picture $1"
    [ $SECONDS -lt $deadline ] || fail "picture $1: $diff pixels differ from the harness's shot"
    sleep 0.2
  done
}
