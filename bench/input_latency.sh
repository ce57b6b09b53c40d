#!/usr/bin/env bash
# Input latency in a window under Xvfb: key presses sent through XTest while
# stage 1 plays; for each, the presented frames from the press to the first
# one whose player moved, counted on the game's state dump (each line is
# written right after its frame's present returns). See tools/input_latency.c.
#   bench/input_latency.sh [BUILD_DIR] [PRESSES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
presses=${2:-60}
. "$here/window_common.sh"
need stdbuf
tool=$(build_tool input_latency -lX11 -lXtst)
widfile="$work/window"
: >"$widfile"
# Line-buffered, so each frame's line leaves the moment it is written.
SDL_AUDIODRIVER=dummy stdbuf -oL "$bin" --dump - | "$tool" "$widfile" "$presses" | tail -1 &
reader=$!
wid=$(xdotool search --sync --classname trishot | head -1)
echo "$wid" >"$widfile"
wait "$reader" || true
