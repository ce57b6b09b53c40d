#!/usr/bin/env bash
# Plays trishot in a real window on a private Xvfb display until the dump shows
# the scene asked for, then ends it the way a player would, and reports how.
#   end_scene_in_xvfb.sh TRISHOT WORKDIR SCRIPT STATE ACTION X_CLOSE_WINDOW
# SCRIPT: an input script that reaches STATE (the state number of the dump), or
#         a replay (*.tsreplay) that does; a replay is watched with Tab held
#         (4x) until the scene comes, then at its pace.
# ACTION: close      ask the window to close as a window manager does
#                    (X_CLOSE_WINDOW, a WM_DELETE_WINDOW message)
#         destroy    destroy the window from outside (xdotool windowclose)
#         escape     hold Escape
#         unfocused  take the focus away (the game pauses), then ask it to close
#         pause-close   pause with P, then ask the window to close
#         pause-escape  pause with P, then hold Escape
# Writes WORKDIR/result: "<trishot's status> <milliseconds from the action to
# its end>", or "hung" when it was still running 5 s after the action.
# Exits 77 when this machine cannot give a working X display at all.
set -euo pipefail
trishot=$1
work=$2
script=$3
state=$4
action=$5
close_window=$6
for tool in Xvfb xdotool xmessage; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

xvfb_log="$work/xvfb.log"
show_logs() {
  echo "--- Xvfb said:" >&2
  cat "$xvfb_log" >&2 2>/dev/null || true
  echo "--- trishot said:" >&2
  cat "$work/stderr.txt" >&2 2>/dev/null || true
}
# Xvfb picks a free display itself and names it on fd 3 once it accepts connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >"$xvfb_log" 2>&1 &
xvfb=$!
game=""
other=""
cleanup() {
  [ -n "$game" ] && kill -9 "$game" 2>/dev/null || true
  [ -n "$other" ] && kill "$other" 2>/dev/null || true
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
export XDG_RUNTIME_DIR="$work/runtime"  # its own single-instance lock
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
# As in play_in_xvfb.sh: window mode's system libraries (loaded and unloaded
# by SDL: D-Bus, sound plug-ins) leak blocks whose stacks cannot be resolved,
# now and then; the game's own code is leak-checked by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# No --frames: only the action may end the game (timeout is the last resort).
source=(--input "$script")
case $script in *.tsreplay) source=(--replay "$script") ;; esac
timeout -s KILL 600 "$trishot" "${source[@]}" --dump "$work/dump.json" \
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

# The scene is reached once the dump's last line shows it.
fast=""
case $script in *.tsreplay) xdotool keydown Tab && fast=1 ;; esac
reached=""
for _ in $(seq 12000); do  # 10 minutes at most
  kill -0 "$game" 2>/dev/null || { echo "trishot ended before state $state" >&2; show_logs; exit 1; }
  if tail -n 1 "$work/dump.json" 2>/dev/null | grep -q "\"state\":$state[,}]"; then
    reached=1
    break
  fi
  sleep 0.05
done
[ -n "$fast" ] && xdotool keyup Tab
[ -n "$reached" ] || { echo "state $state never came" >&2; show_logs; exit 1; }

# Paused once no iteration runs: the dump stops growing.
expect_paused() {
  sleep 0.5
  local before
  before=$(wc -l <"$work/dump.json")
  sleep 0.3
  if [ "$(wc -l <"$work/dump.json")" != "$before" ]; then
    echo "the game did not pause $1" >&2
    exit 1
  fi
}

now_ms() { date +%s%3N; }
case $action in
  close)
    start=$(now_ms)
    "$close_window" "$window"
    ;;
  destroy)
    start=$(now_ms)
    xdotool windowclose "$window" 2>/dev/null || true
    ;;
  escape)
    start=$(now_ms)
    xdotool keydown Escape
    ;;
  unfocused)
    # Another window takes the focus: the game pauses; the close must still be heard.
    xmessage "another window" &
    other=$!
    target=""
    for _ in $(seq 200); do
      target=$(xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n 1) || true
      [ -n "$target" ] && break
      sleep 0.05
    done
    [ -n "$target" ] || { echo "the other window never appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$target"
    expect_paused "when it lost the focus"
    start=$(now_ms)
    "$close_window" "$window"
    ;;
  pause-close)
    xdotool key p
    expect_paused "on P"
    start=$(now_ms)
    "$close_window" "$window"
    ;;
  pause-escape)
    xdotool key p
    expect_paused "on P"
    start=$(now_ms)
    xdotool keydown Escape
    ;;
  *)
    echo "unknown action $action" >&2
    exit 2
    ;;
esac

# Wait up to 5 s; the caller judges the time.
ended=""
for _ in $(seq 500); do
  if ! kill -0 "$game" 2>/dev/null; then
    ended=1
    break
  fi
  sleep 0.01
done
end=$(now_ms)
case $action in *escape) xdotool keyup Escape ;; esac
if [ -z "$ended" ]; then
  echo "hung" >"$work/result"
  show_logs
  exit 0
fi
set +e
wait "$game"
status=$?
set -e
game=""
echo "$status $((end - start))" >"$work/result"
