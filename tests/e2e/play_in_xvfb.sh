#!/usr/bin/env bash
# Plays trishot in a real window on a private Xvfb display, pressing keys with
# xdotool: Z on the title, C on the prologue. Leaves dump.json, shot.png and
# stderr.txt in the work folder given.
#   play_in_xvfb.sh TRISHOT WORKDIR
# Exits 77 when this machine cannot give a working X display at all (no Xvfb,
# or an Xvfb that does not answer): that says nothing about the game.
set -euo pipefail
trishot=$1
work=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

# Xvfb picks a free display itself and writes its number to fd 3 once it
# accepts connections; a socket file alone may exist before that.
xvfb_log="$work/xvfb.log"
show_logs() {
  echo "--- Xvfb said:" >&2
  cat "$xvfb_log" >&2 2>/dev/null || true
  echo "--- trishot said:" >&2
  cat "$work/stderr.txt" >&2 2>/dev/null || true
}
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >"$xvfb_log" 2>&1 &
xvfb=$!
game=""
cleanup() {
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
unset SDL_VIDEODRIVER SDL_AUDIODRIVER  # exactly as a player would start it
# A private runtime folder: a game the developer is playing meanwhile holds
# the single-instance lock of the real one.
export XDG_RUNTIME_DIR="$work/runtime"
# Window runs record themselves into the replay folder: keep it in the work folder.
export XDG_DATA_HOME="$work/data"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# Its own settings folder too: a test never reads or writes the player's.
export XDG_CONFIG_HOME="$work/config"
# In sanitizer builds, window mode's system libraries (libdbus above all) leak
# blocks whose stacks cannot be told apart; the game's own code is leak-checked
# by the headless runs, so leak checking is off for this one.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A paused game (focus lost) must not hang the test: 120 s at most.
timeout 120 "$trishot" --frames 480 --dump "$work/dump.json" --screenshot "420:$work/shot.png" \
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

# Wait for the title (the dump's first lines), then press Z, then C.
wait_for_state() {
  for _ in $(seq 400); do
    if grep -q "\"state\":$1[,}]" "$work/dump.json" 2>/dev/null; then return 0; fi
    sleep 0.025
  done
  echo "state $1 never came" >&2
  show_logs
  return 1
}
wait_for_state 1
xdotool keydown z; sleep 0.2; xdotool keyup z
wait_for_state 7
xdotool keydown c; sleep 0.2; xdotool keyup c
wait_for_state 2
wait "$game"
status=$?
game=""
exit $status
