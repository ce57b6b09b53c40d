#!/usr/bin/env bash
# Frame pacing, CPU and memory of the game in a 640x480 window under Xvfb,
# playing stage 1 with Z held, on each renderer the kit may use, with vsync
# requested and with SDL_RENDER_VSYNC=0 (a driver that ignores vsync).
#   bench/window_pacing.sh [BUILD_DIR] [SECONDS]
# One line per run, measured by tools/window_sampler.c: frames per second,
# frame interval median / p95 / longest (ms, between X DAMAGE events on the
# window), intervals over 34 ms, CPU of the process (% of a core), peak RSS.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
secs=${2:-20}
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 2; }
. "$here/window_common.sh"
sampler=$(build_tool window_sampler -lX11 -lXdamage -lXfixes)

renderers=(
  "chosen|"
  "opengl|SDL_RENDER_DRIVER=opengl"
  "opengles2|SDL_RENDER_DRIVER=opengles2"
  "software-accelerated-surface|SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=1"
)
printf '%-30s %-7s %6s %7s %6s %7s %5s %6s %8s\n' renderer vsync fps median p95 longest '>34' cpu rss_mb
for entry in "${renderers[@]}"; do
  name=${entry%%|*}
  vars=${entry#*|}
  for vsync in requested off; do
    extra=$vars
    [ $vsync = off ] && extra="$extra SDL_RENDER_VSYNC=0"
    out=$(env $extra SDL_AUDIODRIVER=dummy "$sampler" -n "$secs" -w 2 -a "$play_hook" \
      Trishot -- "$bin" 2>/dev/null) || true
    get() { awk -v k="$1" '$1==k{print $2}' <<<"$out"; }
    rss=$(get rss_kb_peak)
    printf '%-30s %-7s %6s %7s %6s %7s %5s %6s %8s\n' "$name" $vsync \
      "$(get fps_mean)" "$(get frame_ms_median)" "$(get frame_ms_p95)" "$(get frame_ms_max)" \
      "$(get frames_over_34ms)" "$(get cpu_pct_mean)" "$([ -n "$rss" ] && echo $((rss / 1024)) || echo NA)"
  done
done
