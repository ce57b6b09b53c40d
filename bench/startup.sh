#!/usr/bin/env bash
# Start-up time, whole-run cost per frame and peak memory of the built game,
# headless (software renderer, every media file decoded).
#   bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
bin="$build/trishot"
runs=10
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }

ms() { echo $(($(date +%s%N) / 1000000)); }

echo "start-up to the first frame (--frames 1), $runs runs:"
times=()
for _ in $(seq $runs); do
  t0=$(ms); "$bin" --headless --frames 1 >/dev/null; t1=$(ms)
  times+=($((t1 - t0)))
done
printf '  %s ms\n' "$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"

script=$(mktemp)
printf '10 z\n11 -\n30 c up\n31 up\n2681 down z\n2728 z\n' >"$script"
for frames in 1 3000; do
  /usr/bin/time -f "%e %M" -o "$script.time" "$bin" --headless --draw-all --seed 3 --input "$script" \
    --frames $frames >/dev/null
  read -r secs kb <"$script.time"
  echo "  --frames $frames: $secs s, peak memory $((kb / 1024)) MB"
  eval "secs_$frames=$secs"
done
awk -v a="$secs_1" -v b="$secs_3000" \
  'BEGIN { printf "per frame (stage 1 and its boss, software renderer): %.3f ms\n", (b - a) * 1000 / 2999 }'
rm -f "$script" "$script.time"
