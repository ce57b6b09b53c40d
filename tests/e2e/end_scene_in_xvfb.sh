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
command -v xmessage >/dev/null || { echo "xmessage is not installed" >&2; exit 77; }
source "$(dirname "$0")/xvfb_session.sh"
other=""
trap '[ -n "$other" ] && kill "$other" 2>/dev/null; cleanup' EXIT

# No --frames: only the action may end the game (timeout is the last resort).
source=(--input "$script")
case $script in *.tsreplay) source=(--replay "$script") ;; esac
trishot_timeout=600 trishot_timeout_signal=KILL
start_trishot "${source[@]}" --dump "$work/dump.json"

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
