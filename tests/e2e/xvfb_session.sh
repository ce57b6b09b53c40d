# Sourced by the replay scripts: starts a private Xvfb on a free display,
# exports DISPLAY and a private runtime and data folder under $work, and
# defines start_trishot (runs the game in the background as $game, its stderr
# in $work/stderr.txt, and waits for its focused window as $window) and
# show_logs. Exits 77 when this machine cannot give a working X display.
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done
xvfb_log="$work/xvfb.log"
show_logs() {
  echo "--- Xvfb said:" >&2
  cat "$xvfb_log" >&2 2>/dev/null || true
  echo "--- trishot said:" >&2
  cat "$work/stderr.txt" >&2 2>/dev/null || true
}
# Xvfb picks a free display itself and reports it on fd 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >"$xvfb_log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  xdotool keyup z Up Down Tab Escape 2>/dev/null || true
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
display=""
for _ in $(seq 400); do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended at start-up" >&2; show_logs; exit 77; }
  display=$(tr -dc 0-9 <"$work/display" 2>/dev/null) || true
  [ -n "$display" ] && break
  sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb gave no display within 20 s" >&2; show_logs; exit 77; }
export DISPLAY=":$display"
xdotool getdisplaygeometry >/dev/null || { echo "display $DISPLAY does not answer" >&2; show_logs; exit 77; }
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
# Private runtime and data folders: no clash with a game being played, and the
# replay folder stays in the work folder.
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# Window mode's system libraries leak blocks whose stacks cannot be told apart.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_trishot ARGS...: at most 300 s, so a paused game cannot hang a test.
start_trishot() {
  timeout 300 "$trishot" "$@" 2>"$work/stderr.txt" &
  game=$!
  window=""
  for _ in $(seq 400); do
    kill -0 "$game" 2>/dev/null || { echo "trishot ended before its window appeared" >&2; show_logs; exit 1; }
    window=$(xdotool search --onlyvisible --classname trishot 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null; then break; fi
    window=""
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no trishot window appeared" >&2; show_logs; exit 1; }
  xdotool mousemove --window "$window" 320 240 2>/dev/null || true
}

# hold KEY SECONDS: the game reads held keys once a frame, so a tap can fall between two reads.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# Number of lines in the dump so far.
dump_lines() { wc -l <"$work/dump.json" 2>/dev/null || echo 0; }
