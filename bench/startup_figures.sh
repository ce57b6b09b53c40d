#!/usr/bin/env bash
# Start-up figures of the built game:
#  1. headless start-up (bench/headless_startup.py): launch to the first state line and to exit,
#     CPU time and peak RSS, medians of 11;
#  2. in a 640x480 window under one private Xvfb, beside Chromium B.S.U. (bench/side_by_side.sh):
#     peak RSS and launch to the first drawn frame (for Trishot the title: the calibration's
#     flips are black), with the ratios.
#   bench/startup_figures.sh [BUILD_DIR] [ROUNDS]      (ROUNDS of the window pair, default 2)
# N=seconds of sampling per window run (default 8). The window figures are skipped when the
# peer (Debian package chromium-bsu) is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
rounds=${2:-2}
bin=$(cd "$build" && pwd)/trishot
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 2; }

# Timed from Python around the process itself: /usr/bin/time and date(1)
# around it would add their own start-up (about 20 ms here) to every figure.
python3 "$here/headless_startup.py" "$bin" 11

if [ ! -x /usr/games/chromium-bsu ]; then
  echo "window figures skipped: no chromium-bsu (apt-get install chromium-bsu)" >&2
  exit 0
fi
N=${N:-8} "$here/side_by_side.sh" "$build" "$rounds" | grep -E "rss_kb_peak|first_content_ms"
