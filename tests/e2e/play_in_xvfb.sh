#!/usr/bin/env bash
# Plays trishot in a real window on a private Xvfb display, pressing keys with
# xdotool: Z on the title, C on the prologue. Leaves dump.json, shot.png and
# stderr.txt in the work folder given.
#   play_in_xvfb.sh TRISHOT WORKDIR
# Exits 77 when this machine cannot give a working X display at all (no Xvfb,
# or an Xvfb that does not answer): that says nothing about the game.
set -euo pipefail
trishot=$1
work=$2
source "$(dirname "$0")/xvfb_session.sh"

# A paused game (focus lost) must not hang the test: 120 s at most.
trishot_timeout=120
start_trishot --frames 480 --dump "$work/dump.json" --screenshot "420:$work/shot.png"

# Wait for the title (the dump's first lines), then press Z, then C.
wait_for_state 1
hold z 0.2
wait_for_state 7
hold c 0.2
wait_for_state 2
wait "$game"
status=$?
game=""
exit $status
