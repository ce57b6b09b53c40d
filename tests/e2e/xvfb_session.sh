# The one way the tests and the benchmarks start a private X server (sourced by
# tests/e2e/*_in_xvfb.sh and bench/window_common.sh). With $work set to a
# folder of the caller's, it:
#  - starts Xvfb on a display it finds free itself (xvfb_screen, default
#    800x600x24) and exports DISPLAY; its log is $work/xvfb.log;
#  - exports private runtime, data and settings folders under $work: no clash
#    with a game being played (the single-instance lock), and neither the
#    player's replay folder nor their settings are read or written;
#  - defines start_trishot ARGS... (runs $trishot in the background as $game,
#    its stderr in $work/stderr.txt, and waits for its focused window as
#    $window; at most trishot_timeout seconds, default 300, sent as
#    trishot_timeout_signal, default TERM, so a paused game cannot hang a
#    test), show_logs, hold KEY SECONDS, dump_lines and cleanup (the EXIT
#    trap; a caller with more to stop traps its own and calls it).
# Exits 77 when this machine cannot give a working X display at all: that says
# nothing about the game.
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
# Xvfb picks a free display itself and writes its number to fd 3 once it
# accepts connections; a socket file alone may exist before that.
xvfb_display_file="$work/display"
Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-800x600x24}" -nolisten tcp -noreset \
  3>"$xvfb_display_file" >"$xvfb_log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  xdotool keyup z Up Down Tab Escape 2>/dev/null || true
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
display=""
for _ in $(seq 400); do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb ended at start-up" >&2; show_logs; exit 77; }
  display=$(tr -dc 0-9 <"$xvfb_display_file" 2>/dev/null) || true
  [ -n "$display" ] && break
  sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb gave no display within 20 s" >&2; show_logs; exit 77; }
export DISPLAY=":$display"
xdotool getdisplaygeometry >/dev/null || { echo "display $DISPLAY does not answer" >&2; show_logs; exit 77; }
unset SDL_VIDEODRIVER SDL_AUDIODRIVER  # exactly as a player would start it
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# In sanitizer builds, window mode's system libraries (libdbus, sound plug-ins;
# loaded and unloaded by SDL) leak blocks whose stacks cannot be told apart;
# the game's own code is leak-checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_trishot() {
  timeout -s "${trishot_timeout_signal:-TERM}" "${trishot_timeout:-300}" "$trishot" "$@" \
    2>"$work/stderr.txt" &
  game=$!
  # SDL may replace its first window while it sets up the renderer, so only a
  # mapped window counts, and it counts once it has taken the focus.
  window=""
  for _ in $(seq 400); do
    kill -0 "$game" 2>/dev/null || { echo "trishot ended before its window appeared" >&2; show_logs; exit 1; }
    window=$(xdotool search --onlyvisible --classname trishot 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null; then break; fi
    window=""
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no trishot window appeared" >&2; show_logs; exit 1; }
  # Without a window manager the pointer's window may take the keys as well.
  xdotool mousemove --window "$window" 320 240 2>/dev/null || true
}

# hold KEY SECONDS: the game reads held keys once a frame, so a tap can fall between two reads.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }

# Number of lines in the dump so far.
dump_lines() { wc -l <"$work/dump.json" 2>/dev/null || echo 0; }

# wait_for_state STATE: until a dump line shows the game in that scene (30 s at most).
wait_for_state() {
  for _ in $(seq 1200); do
    if grep -q "\"state\":$1[,}]" "$work/dump.json" 2>/dev/null; then return 0; fi
    sleep 0.025
  done
  echo "state $1 never came" >&2
  show_logs
  return 1
}
