#!/usr/bin/env bash
# How soon the game ends after it is asked to, in a real window under Xvfb:
# for each scene an input script reaches and each way to end it, the status and
# the milliseconds from the request to the end (the game should need under 1 s).
#   bench/scene_exit.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenes=(
  "title 1 0 -"
  "prologue 7 0 -|10 z|11 -"
  "stage-1 2 0 -|10 z|11 -|30 c up|31 up"
  "game-over 3 0 -|10 z|11 -|30 c|31 -"
)
printf '%-10s %-10s %s\n' scene action "status ms"
for entry in "${scenes[@]}"; do
  read -r name state script <<<"$entry"
  for action in close destroy escape unfocused; do
    dir="$work/$name-$action"
    mkdir -p "$dir"
    tr '|' '\n' <<<"$script" >"$dir/script.txt"
    bash tests/e2e/end_scene_in_xvfb.sh "$PWD/$build/trishot" "$dir" "$dir/script.txt" "$state" \
      "$action" "$PWD/$build/x_close_window" >/dev/null 2>&1 || echo "failed" >"$dir/result"
    printf '%-10s %-10s %s\n' "$name" "$action" "$(cat "$dir/result" 2>/dev/null || echo none)"
  done
done
