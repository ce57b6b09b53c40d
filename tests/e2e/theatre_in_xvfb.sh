#!/usr/bin/env bash
# Watches a replay in the theatre on a private Xvfb display: lets it play,
# pauses it with Space, steps three iterations forward with Right, saves the
# frame on screen with F12, then stops with Escape. Prints "shot PATH" for
# the saved picture (its name holds the iteration) and the dump line count
# when paused and after the steps ("paused A stepped B").
#   theatre_in_xvfb.sh TRISHOT WORKDIR REPLAY
# Exits with trishot's status, or 77 when no X display can run here.
set -euo pipefail
trishot=$1
work=$2
replay=$3
source "$(dirname "$0")/xvfb_session.sh"
start_trishot --replay "$replay" --dump "$work/dump.json"

for _ in $(seq 1200); do
  [ "$(dump_lines)" -ge 300 ] && break
  sleep 0.025
done
# A key is a press and a release: the theatre acts on the press.
tap() { xdotool key --window "$window" "$1"; sleep 0.3; }
# Paused when the dump stops growing.
settled() {
  local before
  before=$(dump_lines)
  sleep 0.5
  [ "$(dump_lines)" -eq "$before" ]
}
tap space
for _ in $(seq 20); do settled && break; done
paused=$(dump_lines)
tap Right; tap Right; tap Right
stepped=$(dump_lines)
tap F12
shots="$XDG_DATA_HOME/trishot/screenshots"
for _ in $(seq 200); do
  ls "$shots"/*.png >/dev/null 2>&1 && break
  sleep 0.05
done
echo "paused $paused stepped $stepped"
for shot in "$shots"/*.png; do echo "shot $shot"; done
hold Escape 0.3
wait "$game"
status=$?
game=""
exit $status
