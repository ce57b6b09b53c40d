#!/usr/bin/env bash
# Start-up figures of the built game:
#  1. headless start-up to the first frame (--headless --frames 1, launch to exit), median of 11;
#  2. in a 640x480 window under one private Xvfb, beside Chromium B.S.U.
#     (/work/shared/tools/side_by_side.sh): peak RSS and launch to the first drawn frame
#     (for Trishot the title: the calibration's flips are black), with the ratios.
#   bench/startup_figures.sh [BUILD_DIR] [ROUNDS]      (ROUNDS of the window pair, default 2)
# SIDE_BY_SIDE=path overrides where side_by_side.sh is; N=seconds its sampling time (default 8).
set -euo pipefail
build=${1:-build}
rounds=${2:-2}
bin=$(cd "$build" && pwd)/trishot
sbs=${SIDE_BY_SIDE:-/work/shared/tools/side_by_side.sh}
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 2; }

# Wall time, and CPU time (user + system, all threads), which a busy machine disturbs less.
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 1; }
ns() { date +%s%N; }
times=()
cpu=()
log=$(mktemp)
for _ in $(seq 11); do
  t0=$(ns); /usr/bin/time -f "%U %S %M" -o "$log" "$bin" --headless --frames 1 >/dev/null; t1=$(ns)
  times+=($(((t1 - t0) / 1000000)))
  cpu+=($(awk '{printf "%d", ($1 + $2) * 1000}' "$log"))
  rss=$(awk '{print $3}' "$log")
done
rm -f "$log"
median() { printf '%s\n' "$@" | sort -n | sed -n 6p; }
echo "headless start-up to the first frame: median $(median "${times[@]}") ms wall," \
  "$(median "${cpu[@]}") ms CPU, peak RSS $((rss / 1024)) MB" \
  "(wall runs: $(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' '))"

if [ ! -x "$sbs" ]; then
  echo "window figures skipped: no $sbs" >&2
  exit 0
fi
N=${N:-8} "$sbs" "$bin" "$rounds" | grep -E "rss_kb_peak|first_content_ms"
