#!/usr/bin/env bash
# A run that dies while it records: trishot plays in a real window on a
# private Xvfb display (Z on the title, C on the prologue, then stage 1 with
# fire held while the ship weaves) until the stage has run UNTIL scene frames,
# and is then killed with SIGKILL, as a crash would end it. Then trishot
# starts again in a window for a few iterations: that start finishes the dead
# run's part file into a cut replay. Leaves in WORKDIR: dump.json (the killed
# run's dump), part.bin (a copy of its part file as the kill left it),
# stderr.txt (the second start's stderr) and the replay folder data/trishot/replays.
#   crash_in_xvfb.sh TRISHOT WORKDIR UNTIL
# Exits 77 when this machine cannot give a working X display at all.
set -euo pipefail
trishot=$1
work=$2
until_frames=$3
source "$(dirname "$0")/xvfb_session.sh"
start_trishot --dump "$work/dump.json"

wait_for_state 1
hold z 0.2
wait_for_state 7
hold c 0.2
wait_for_state 2
xdotool keydown z
direction=Up
while :; do
  kill -0 "$game" 2>/dev/null || { echo "trishot ended early" >&2; show_logs; exit 1; }
  line=$(tail -n 1 "$work/dump.json" 2>/dev/null || true)
  frames=$(sed -n 's/.*"sceneFrames":\([0-9]*\).*/\1/p' <<<"$line")
  [ -n "$frames" ] && [ "$frames" -ge "$until_frames" ] && break
  hold "$direction" 0.4
  [ "$direction" = Up ] && direction=Down || direction=Up
done
# $game is the timeout wrapper; trishot is its one child.
pid=$(pgrep -P "$game")
kill -KILL "$pid"
wait "$game" || true
game=""
xdotool keyup z
replays="$work/data/trishot/replays"
cp "$replays"/*.tsreplay.part "$work/part.bin"

# The next start: a few iterations in a window, then it quits by itself.
status=0
timeout 120 "$trishot" --frames 40 2>"$work/stderr.txt" || status=$?
exit $status
