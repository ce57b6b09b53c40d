#!/usr/bin/env bash
# SpeedTable[1] from the start-up calibration over windowed start-ups under Xvfb (the game's own
# measurement, read from its state dump), on every renderer the kit may use, with vsync
# requested and with SDL_RENDER_VSYNC=0.
#   bench/speed_calibration.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
runs=${2:-3}
. "$here/window_common.sh"
need python3
dump="$work/dump.json"
printf '%-10s %-9s %s\n' renderer vsync 'SpeedTable[1] per start-up (furthest from 0.9665)'
for renderer in chosen software opengl opengles2; do
  for vsync in requested off; do
    vars=()
    [ $renderer != chosen ] && vars+=("SDL_RENDER_DRIVER=$renderer")
    [ $vsync = off ] && vars+=("SDL_RENDER_VSYNC=0")
    values=()
    for _ in $(seq "$runs"); do
      env "${vars[@]}" SDL_AUDIODRIVER=dummy "$bin" --frames 1 --dump "$dump" >/dev/null
      values+=("$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["speed"][1])' "$dump")")
    done
    printf '%s\n' "${values[@]}" | python3 -c '
import sys
v = [float(x) for x in sys.stdin]
worst = max(abs(x - 0.9665) for x in v) / 0.9665 * 100
print("%-10s %-9s %s (%.2f %%)" % (sys.argv[1], sys.argv[2], " ".join("%.4f" % x for x in v), worst))' \
      "$renderer" "$vsync"
  done
done
