#!/usr/bin/env bash
# Plays trishot in a real window on a private Xvfb display with its sound sent
# into a pipe by SDL's disk driver. The pipe's reader goes away, so SDL itself
# finds the device lost; later a new reader is there to open it again. The game
# plays on throughout, and Escape ends it.
#   sound_lost_in_xvfb.sh TRISHOT WORKDIR
# Leaves trishot's stderr in WORKDIR/stderr.txt and its dump in WORKDIR/dump.json,
# and "<dump lines when the sound was lost> <when it was back> <at the end>" in
# WORKDIR/lines. Exits 77 when this machine cannot give a working X display.
set -euo pipefail
trishot=$1
work=$2
source "$(dirname "$0")/xvfb_session.sh"

mkfifo "$work/speaker"
cat "$work/speaker" >/dev/null &
reader=$!
trap 'kill -- -"$reader" 2>/dev/null || kill "$reader" 2>/dev/null || true; cleanup' EXIT
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker"

# wait_for TEXT: until trishot's stderr says it (at most 30 s).
wait_for() {
  for _ in $(seq 600); do
    grep -q "$1" "$work/stderr.txt" 2>/dev/null && return 0
    kill -0 "$game" 2>/dev/null || { echo "trishot ended waiting for: $1" >&2; show_logs; exit 1; }
    sleep 0.05
  done
  echo "trishot never said: $1" >&2
  show_logs
  exit 1
}

start_trishot --seed 1 --dump "$work/dump.json"
wait_for "Writing to file"
sleep 1
kill "$reader"
wait_for "sound device was lost"
lost=$(dump_lines)
# The device is back, to stay: a reader again, and again should the first meet
# the lost device's last moments (the old writer not yet closed) and end at its close.
# In a process group of its own, so that one kill ends the loop and its reader.
setsid bash -c 'while :; do cat "$1"; done' _ "$work/speaker" >/dev/null 2>&1 </dev/null &
reader=$!
wait_for "sound is back"
back=$(dump_lines)
# A second more of play with the sound back.
sleep 1
hold Escape 0.5
status=0
wait "$game" || status=$?
echo "$lost $back $(dump_lines)" >"$work/lines"
exit "$status"
