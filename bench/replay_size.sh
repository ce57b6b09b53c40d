#!/usr/bin/env bash
# The size of a whole game's replay: the committed play-through (title to game
# clear and back to the title, seed 1) recorded headless, and the committed
# window recording that reaches the first boss.
#   bench/replay_size.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/trishot" --headless --seed 1 --input "$root/tests/e2e/play_through_seed1.txt" \
  --frames 7900 --record "$work/whole_game.tsreplay" 2>/dev/null
echo "whole game, headless, 7900 iterations: $(stat -c %s "$work/whole_game.tsreplay") bytes"
boss="$root/tests/replays/first_boss.tsreplay"
echo "window run to the first boss, $("$build/trishot" --headless --replay "$boss" --dump - 2>/dev/null | wc -l) iterations: $(stat -c %s "$boss") bytes"
