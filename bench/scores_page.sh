#!/usr/bin/env bash
# The board's page under load: wrk (Debian's) on GET / of a trishot-scores with
# 100 verified runs, side by side with nginx (Debian's nginx-light) serving the
# same HTML, byte for byte, as a static file. Both servers are pinned to the
# same CPUs (SERVER_CPUS, default 0,1) and wrk to others (WRK_CPUS, default
# 2,3), and the rounds alternate, so a busy machine weighs on both.
#
# Two loads, each ROUNDS times (default 3) for D seconds (default 10):
#  - open throttle: wrk -t2 -c32, as fast as each server answers: requests a
#    second and p99;
#  - about 1,000 requests a second: Debian's wrk has no constant-rate mode
#    (wrk2's -R), so 10 connections each wait 10 ms after every answer
#    (bench/tools/wrk_paced.lua): the rate reached is printed beside the p99.
#    A closed loop like this cannot see queueing behind a slow answer, which
#    wrk2 corrects for; with answers far below 10 ms the two agree.
#
#   bench/scores_page.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
rounds=${ROUNDS:-3}
secs=${D:-10}
server_cpus=${SERVER_CPUS:-0,1}
wrk_cpus=${WRK_CPUS:-2,3}
for tool in wrk nginx curl taskset; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    { echo "needs $tool (apt-get install wrk nginx-light curl util-linux)" >&2; exit 2; }
done
for bin in trishot trishot-scores; do
  [ -x "$build/$bin" ] || { echo "no $build/$bin: build it first" >&2; exit 2; }
done
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# 100 different runs: the committed play-through cut at 100 different iterations.
script=$here/../tests/e2e/play_through_seed1.txt
mkdir -p "$work/runs"
for i in $(seq 0 99); do
  "$build/trishot" --headless --seed 1 --input "$script" --frames $((300 + 37 * i)) \
    --record "$work/runs/$i.tsreplay"
done

board_port=$(free_port)
TRISHOT_SCORES_UPLOADS_PER_MINUTE=100000 taskset -c "$server_cpus" "$build/trishot-scores" \
  --data "$work/board" --listen "127.0.0.1:$board_port" >"$work/board.log" 2>&1 &
pids+=($!)
board=http://127.0.0.1:$board_port
for _ in $(seq 300); do curl -sf "$board/api/runs?limit=1" >/dev/null && break; sleep 0.1; done
for i in $(seq 0 99); do
  curl -sf -o /dev/null --data-binary "@$work/runs/$i.tsreplay" \
    -H 'Content-Type: application/octet-stream' "$board/api/runs?name=run-$i" ||
    { echo "upload $i failed" >&2; cat "$work/board.log" >&2; exit 1; }
done
# Every run played again (or two minutes gone): the ranking then holds them all.
for _ in $(seq 1200); do
  ranked=$(curl -sf "$board/api/runs?order=score&limit=100" | grep -o '"status":"verified"' | wc -l)
  [ "$ranked" -ge 100 ] && break
  sleep 0.1
done
sleep 1.1  # the page is made again at most once a second
curl -sf "$board/" >"$work/index.html"
rows=$(grep -c '<tr id="run-' "$work/index.html" || true)
echo "GET / : $(wc -c <"$work/index.html") bytes, $rows rows"

nginx_port=$(free_port)
mkdir -p "$work/nginx/logs" "$work/site"
cp "$work/index.html" "$work/site/index.html"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  types { text/html html; }
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/site;
    location / { index index.html; }
  }
}
CONF
taskset -c "$server_cpus" /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" \
  -g 'daemon off;' &
pids+=($!)
nginx=http://127.0.0.1:$nginx_port
for _ in $(seq 100); do curl -sf "$nginx/" >/dev/null && break; sleep 0.1; done
cmp -s <(curl -sf "$nginx/") "$work/index.html" || { echo "nginx serves another page" >&2; exit 1; }

# wrk's "Requests/sec" and its 99% latency in ms.
measure() {  # measure NAME URL WRK-ARGS...
  local name=$1 url=$2
  shift 2
  taskset -c "$wrk_cpus" wrk "$@" -d"${secs}s" --latency "$url" >"$work/wrk.txt"
  awk -v n="$name" '
    /Requests\/sec/ {rps = $2}
    $1 == "99%" {v = $2; ms = v + 0; if (v ~ /us$/) ms /= 1000; else if (v ~ /[^m]s$/) ms *= 1000; p99 = ms}
    / [0-9]+ requests in/ {total = $1}
    END {printf "%-22s %10.0f req/s   p99 %7.3f ms   (%s requests)\n", n, rps, p99, total}' \
    "$work/wrk.txt"
}
: >"$work/figures"
for round in $(seq "$rounds"); do
  for who in board nginx; do
    url=$board/
    [ $who = nginx ] && url=$nginx/
    measure "$who full" "$url" -t2 -c32 | tee -a "$work/figures"
    measure "$who ~1000/s" "$url" -t2 -c10 -s "$here/tools/wrk_paced.lua" | tee -a "$work/figures"
  done
done
awk '{k = $1 " " $2; r[k] += $3; p[k] += $6; n[k]++}
     END {
       for (k in r) printf "mean %-16s %10.0f req/s   p99 %7.3f ms\n", k, r[k]/n[k], p[k]/n[k]
       if (r["nginx full"] > 0) printf "ratio board/nginx requests a second (full): %.3f\n", r["board full"]/r["nginx full"]
     }' "$work/figures" | sort
