#!/usr/bin/env bash
# Trishot beside a peer of its kind, Chromium B.S.U. (Debian package
# chromium-bsu), on one private Xvfb, measured alike by tools/window_sampler.c
# and alternately, so a busy machine weighs on both: Trishot plays stage 1 with
# Z held, the peer plays in a 640x480 window with fire held. Prints each
# round's figures and, at the end, trishot/peer ratios over all rounds.
#   bench/side_by_side.sh [BUILD_DIR] [ROUNDS]     (ROUNDS default 2)
# N=seconds of sampling per run (default 15).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-build}")/trishot
rounds=${2:-2}
secs=${N:-15}
peer=/usr/games/chromium-bsu
[ -x "$bin" ] || { echo "no $bin: build it first" >&2; exit 2; }
[ -x "$peer" ] || { echo "needs the peer: apt-get install chromium-bsu" >&2; exit 2; }
. "$here/window_common.sh"
sampler=$(build_tool window_sampler -lX11 -lXdamage -lXfixes)

peer_hook='xdotool keydown --window $WID Return; sleep 0.1; xdotool keyup --window $WID Return; sleep 1; xdotool keydown --window $WID space'
keys=(cpu_pct_mean rss_kb_peak fps_mean frame_ms_median frame_ms_p95 first_content_ms)
figures="$work/figures"
: >"$figures"
for round in $(seq "$rounds"); do
  SDL_AUDIODRIVER=dummy "$sampler" -n "$secs" -w 2 -a "$play_hook" Trishot -- "$bin" \
    >"$work/trishot.txt" 2>/dev/null || true
  ALSOFT_DRIVERS=null "$sampler" -n "$secs" -w 2 -a "$peer_hook" Chromium -- "$peer" -w -v 1 \
    >"$work/peer.txt" 2>/dev/null || true
  for key in "${keys[@]}"; do
    printf 'round %s %-18s trishot %-10s peer %-10s\n' "$round" "$key" \
      "$(awk -v k="$key" '$1==k{print $2}' "$work/trishot.txt")" \
      "$(awk -v k="$key" '$1==k{print $2}' "$work/peer.txt")"
  done | tee -a "$figures"
done
awk '$5 != "" && $7 != "" {t[$3]+=$5; p[$3]+=$7}
     END {for (k in t) if (p[k] > 0) printf "ratio %-18s trishot/peer %.3f\n", k, t[k]/p[k]}' \
  "$figures" | sort
