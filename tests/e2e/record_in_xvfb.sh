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
source "$(dirname "$0")/xvfb_session.sh"
start_trishot --record "$work/replay.tsreplay" --dump "$work/dump.json"

# The last dump line's state and scene frames.
last_line() { tail -n 1 "$work/dump.json" 2>/dev/null || true; }
wait_for_state 1
hold z 0.2
wait_for_state 7
hold c 0.2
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
  hold "$direction" 0.4
  sleep 1.1
  [ "$direction" = Up ] && direction=Down || direction=Up
done
xdotool keyup z
hold Escape 0.2
wait "$game"
status=$?
game=""
exit $status
