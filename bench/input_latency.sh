#!/usr/bin/env bash
# Input latency in a window under Xvfb: key presses sent through XTest while
# stage 1 plays; for each, the presented frames from the press to the first
# one whose player moved, counted on the game's state dump (each line is
# written right after its frame's present returns). See tools/input_latency.c.
#   bench/input_latency.sh [BUILD_DIR] [PRESSES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/window_common.sh"
need Xvfb xdotool xdpyinfo stdbuf cc
bin=$(realpath "${1:-build}")/trishot
presses=${2:-60}
tool=/tmp/trishot-input-latency-$(id -u)
cc -O2 -o "$tool" "$here/tools/input_latency.c" -lX11 -lXtst
display=$(free_display)
start_xvfb "$display"
export DISPLAY=$display
widfile=$(mktemp)
# Line-buffered, so each frame's line leaves the moment it is written.
SDL_AUDIODRIVER=dummy stdbuf -oL "$bin" --dump - | "$tool" "$widfile" "$presses" | tail -1 &
reader=$!
wid=$(xdotool search --sync --classname trishot | head -1)
echo "$wid" >"$widfile"
wait "$reader" || true
rm -f "$widfile"
