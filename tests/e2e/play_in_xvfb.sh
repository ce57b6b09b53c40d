#!/usr/bin/env bash
# Plays trishot in a real window on a private Xvfb display, pressing keys with
# xdotool: Z on the title, C on the prologue. Leaves dump.json, shot.png and
# stderr.txt in the work folder given.
#   play_in_xvfb.sh TRISHOT WORKDIR
set -euo pipefail
trishot=$1
work=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

# A free display number.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done
export DISPLAY=$display
unset SDL_VIDEODRIVER SDL_AUDIODRIVER  # exactly as a player would start it
# A private runtime folder: a game the developer is playing meanwhile holds
# the single-instance lock of the real one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# In sanitizer builds, window mode's system libraries (libdbus above all) leak
# blocks whose stacks cannot be told apart; the game's own code is leak-checked
# by the headless runs, so leak checking is off for this one.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A paused game (focus lost) must not hang the test: 120 s at most.
timeout 120 "$trishot" --frames 480 --dump "$work/dump.json" --screenshot "420:$work/shot.png" \
  2>"$work/stderr.txt" &
game=$!

window=""
for _ in $(seq 400); do
  kill -0 "$game" 2>/dev/null || { echo "trishot ended before its window appeared" >&2; exit 1; }
  window=$(xdotool search --classname trishot 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "no trishot window appeared" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 320 240

# Wait for the title (the dump's first lines), then press Z, then C.
wait_for_state() {
  for _ in $(seq 400); do
    if grep -q "\"state\":$1[,}]" "$work/dump.json" 2>/dev/null; then return 0; fi
    sleep 0.025
  done
  echo "state $1 never came" >&2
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
