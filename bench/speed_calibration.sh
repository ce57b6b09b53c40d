#!/usr/bin/env bash
# SpeedTable[1] from the start-up calibration over windowed start-ups under
# Xvfb (the game's own measurement, read from its state dump).
#   bench/speed_calibration.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
runs=${2:-10}
. "$here/window_common.sh"
need python3
dump="$work/dump.json"
values=()
for _ in $(seq "$runs"); do
  SDL_AUDIODRIVER=dummy "$bin" --frames 1 --dump "$dump" >/dev/null
  values+=("$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["speed"][1])' "$dump")")
done
printf '%s\n' "${values[@]}" | python3 -c '
import sys
v = [float(x) for x in sys.stdin]
target = 0.9665
print("SpeedTable[1]:", " ".join("%.4f" % x for x in v))
print("min %.4f max %.4f, furthest from %.4f: %.2f %%" % (min(v), max(v), target,
      max(abs(x - target) for x in v) / target * 100))'
