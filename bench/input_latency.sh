#!/usr/bin/env bash
# Input latency in a window under Xvfb: key presses sent through XTest while stage 1 plays,
# each after a random phase of a non-whole number of milliseconds; for each, the milliseconds
# from the press (after XSync) to the first present that shows the move (its X DAMAGE on the
# window, checked against the arrival of that frame's dump line). Then taps of 2-8 ms: how
# many were seen and whether each moved the player exactly one step. See tools/input_latency.c.
#   bench/input_latency.sh [BUILD_DIR] [PRESSES] [TAPS] [-- TRISHOT_OPTIONS...]
# e.g. SDL_RENDER_DRIVER=software bench/input_latency.sh build 200 60 -- --frame-delay off
# BUSY=1 keeps one core busy with a spinning process during the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
presses=${2:-200}
taps=${3:-60}
shift $(($# < 3 ? $# : 3))
[ "${1:-}" = "--" ] && shift
. "$here/window_common.sh"
need stdbuf
tool=$(build_tool input_latency -lX11 -lXtst -lXdamage -lXfixes -lm)
spinner=""
if [ "${BUSY:-0}" = 1 ]; then
  sh -c 'while :; do :; done' &
  spinner=$!
fi
widfile="$work/window"
: >"$widfile"
# Line-buffered, so each frame's line leaves the moment it is written.
SDL_AUDIODRIVER=dummy stdbuf -oL "$bin" --dump - "$@" | "$tool" "$widfile" "$presses" "$taps" &
reader=$!
wid=$(xdotool search --sync --classname trishot | head -1)
echo "$wid" >"$widfile"
wait "$reader" || true
if [ -n "$spinner" ]; then kill "$spinner"; fi
