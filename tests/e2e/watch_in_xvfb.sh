#!/usr/bin/env bash
# Watches a replay in a real window on a private Xvfb display: lets it play,
# then holds Tab (4x), then holds Escape, which stops the playback early.
# Prints the iterations played in three seconds at normal pace and with Tab held
# ("pace N tab M"), and leaves dump.json and stderr.txt in WORKDIR.
#   watch_in_xvfb.sh TRISHOT WORKDIR REPLAY
# Exits with trishot's status, or 77 when no X display can run here.
set -euo pipefail
trishot=$1
work=$2
replay=$3
source "$(dirname "$0")/xvfb_session.sh"
start_trishot --replay "$replay" --dump "$work/dump.json"

for _ in $(seq 1200); do
  [ "$(dump_lines)" -ge 200 ] && break
  sleep 0.025
done
# The dump is written in blocks: count iterations by the last whole line's frame.
frame() { tail -n 2 "$work/dump.json" | head -n 1 | sed -n 's/.*"frame":\([0-9]*\).*/\1/p'; }
before=$(frame); sleep 3; normal=$(( $(frame) - before ))
xdotool keydown Tab
before=$(frame); sleep 3; fast=$(( $(frame) - before ))
xdotool keyup Tab
echo "pace $normal tab $fast"
hold Escape 0.3
wait "$game"
status=$?
game=""
exit $status
