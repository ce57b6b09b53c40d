#!/usr/bin/env bash
# Takes a replay over in the theatre on a private Xvfb display: opens it
# paused at ITERATION, presses Return, plays for 3 s with a mark (F5) at the
# start and a return to it (F9) half-way, then quits with Escape. The run's
# replay is left in $WORKDIR/data/trishot/replays/.
#   takeover_in_xvfb.sh TRISHOT WORKDIR REPLAY ITERATION
# Exits with trishot's status, or 77 when no X display can run here.
set -euo pipefail
trishot=$1
work=$2
replay=$3
at=$4
source "$(dirname "$0")/xvfb_session.sh"
start_trishot --replay "$replay" --start-at "$at" --dump "$work/dump.json"
# Paused at the iteration once the dump stops growing past it.
for _ in $(seq 1200); do
  [ "$(dump_lines)" -gt "$at" ] && break
  sleep 0.025
done
sleep 0.3
tap() { xdotool key --window "$window" "$1"; sleep 0.2; }
tap Return
tap F5
xdotool keydown z Up
sleep 1.5
xdotool keyup Up
tap F9
xdotool keydown Down
sleep 1.5
xdotool keyup z Down
echo "lines $(dump_lines)"
hold Escape 0.3
wait "$game"
status=$?
game=""
exit $status
