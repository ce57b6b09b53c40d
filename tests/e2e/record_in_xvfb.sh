#!/usr/bin/env bash
# Records a replay of trishot played in a real window on a private Xvfb
# display, pressing keys with xdotool: Z on the title, C on the prologue, then
# in stage 1 fire held while the ship weaves up and down, until the stage has
# run UNTIL scene frames; then Escape ends the run. Leaves replay.tsreplay,
# dump.json (the recording run's own state dump) and stderr.txt in WORKDIR.
#   record_in_xvfb.sh TRISHOT WORKDIR UNTIL
# UNTIL 2750 passes the first boss's entrance (the fight starts after 2700).
# Exits 77 when this machine cannot give a working X display at all.
set -euo pipefail
trishot=$1
work=$2
until_frames=$3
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
  xdotool keyup z Up Down Escape 2>/dev/null || true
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
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A paused game (focus lost) must not hang the test.
timeout 300 "$trishot" --record "$work/replay.tsreplay" --dump "$work/dump.json" \
  2>"$work/stderr.txt" &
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

# The last dump line's state and scene frames.
last_line() { tail -n 1 "$work/dump.json" 2>/dev/null || true; }
wait_for_state() {
  for _ in $(seq 1200); do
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
xdotool keydown z
direction=Up
while :; do
  kill -0 "$game" 2>/dev/null || { echo "trishot ended early" >&2; show_logs; exit 1; }
  line=$(last_line)
  frames=$(sed -n 's/.*"sceneFrames":\([0-9]*\).*/\1/p' <<<"$line")
  state=$(sed -n 's/.*"state":\([0-9]*\).*/\1/p' <<<"$line")
  [ -n "$state" ] && [ "$state" != 2 ] && { echo "stage 1 ended (state $state)" >&2; break; }
  [ -n "$frames" ] && [ "$frames" -ge "$until_frames" ] && break
  xdotool keydown "$direction"; sleep 0.4; xdotool keyup "$direction"
  sleep 1.1
  [ "$direction" = Up ] && direction=Down || direction=Up
done
xdotool keyup z
# Held for a while: the game reads held keys once a frame, so a tap can fall between two reads.
xdotool keydown Escape; sleep 0.2; xdotool keyup Escape
wait "$game"
status=$?
game=""
exit $status
