#!/usr/bin/env bash
# The score board over PostgreSQL, side by side in one run:
# 1. verified runs a second with 1, 2 and all cores' worth of workers
#    (`trishot-scores verify --jobs N` on a queue filled beforehand) against
#    the same count of bare `trishot --headless --replay` loops on the same
#    file (a whole game, seed 1);
# 2. uploads a second with p50 and p99 from 50 concurrent clients, into a
#    PostgreSQL front end (--no-verify) and into a SQLite one (--data).
#   bench/scores/multi_machine.sh [BUILD_DIR] [RUNS_PER_WORKER]   (default build, 200)
# The cluster is the throwaway one of scripts/postgres-cluster, with
# PostgreSQL's durable defaults (fsync on).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-build}")
per=${2:-200}
if [ -z "${TRISHOT_TEST_POSTGRES:-}" ]; then
  exec "$root/scripts/postgres-cluster" run --durable "$0" "$@"
fi
for tool in trishot trishot-scores bench/trishot_upload_bench; do
  [ -x "$build/$tool" ] || { echo "no $build/$tool: build it first" >&2; exit 2; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/config" "$work/data"
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TRISHOT_SCORES_UPLOADS_PER_MINUTE=1000000
db=$TRISHOT_TEST_POSTGRES
replay=$work/whole.tsreplay
"$build/trishot" --headless --seed 1 --input "$root/tests/e2e/play_through_seed1.txt" \
  --frames 7900 --record "$replay"

now() { date +%s.%N; }
# Starts a board and sets $port ($1: the log file, the rest its options).
start_board() {
  local log=$1
  shift
  "$build/trishot-scores" "$@" --listen 127.0.0.1:0 2> >(cat >"$log") &
  pids+=($!)
  port=""
  for _ in $(seq 500); do
    port=$(grep -o 'listening on http://127.0.0.1:[0-9]*' "$log" 2>/dev/null | grep -o '[0-9]*$' || true)
    [ -n "$port" ] && return 0
    sleep 0.02
  done
  cat "$log" >&2
  return 1
}
queued() { psql -qtA "$db" -c "SELECT count(*) FROM runs WHERE status = 'queued'"; }

cores=$(nproc)
echo "== verified runs a second: trishot-scores verify over PostgreSQL vs bare trishot --headless --replay loops"
start_board "$work/front.log" --db "$db" --no-verify
front=$port
for n in 1 2 "$cores"; do
  runs=$((n * per))
  psql -qtA "$db" -c "TRUNCATE runs" >/dev/null
  "$build/bench/trishot_upload_bench" 127.0.0.1 "$front" "$replay" "$runs" 16 >/dev/null
  t0=$(now)
  "$build/trishot-scores" verify --db "$db" --jobs "$n" 2>/dev/null &
  verifier=$!
  while [ "$(queued)" -gt 0 ]; do sleep 0.01; done
  t1=$(now)
  kill "$verifier"
  wait "$verifier" || true
  bad=$(psql -qtA "$db" -c "SELECT count(*) FROM runs WHERE status <> 'verified'")
  t2=$(now)
  for _ in $(seq "$n"); do
    (for _ in $(seq "$per"); do "$build/trishot" --headless --replay "$replay"; done) &
  done
  wait $(jobs -p | grep -v -x -F "$(printf '%s\n' "${pids[@]}")") 2>/dev/null || true
  t3=$(now)
  python3 - "$n" "$runs" "$t0" "$t1" "$t2" "$t3" "$bad" <<'PY'
import sys
n, runs, t0, t1, t2, t3, bad = sys.argv[1:]
runs = int(runs)
board = runs / (float(t1) - float(t0))
bare = runs / (float(t3) - float(t2))
print(f"{n:>3} workers: board {board:8.1f} runs/s ({bad} not verified), bare {bare:8.1f} runs/s, ratio {board / bare:.2f}")
PY
done

echo "== uploads a second, 50 clients, 2000 different files"
psql -qtA "$db" -c "TRUNCATE runs" >/dev/null
echo -n "PostgreSQL (--db, --no-verify): "
"$build/bench/trishot_upload_bench" 127.0.0.1 "$front" "$replay" 2000 50 || true
TRISHOT_SCORES_VERIFIERS=1 start_board "$work/sqlite.log" --data "$work/sqlite"
echo -n "SQLite (--data, 1 verifier):     "
"$build/bench/trishot_upload_bench" 127.0.0.1 "$port" "$replay" 2000 50 || true
