#!/usr/bin/env bash
# A copy of the game as a player runs it, held open for the whole test run:
# a window game on a private X server, with the one-copy lock where a player's
# copy takes it (the runtime folder the test run itself was given). Every test
# then runs beside it, so one that forgets its private folders fails with
# "already running" here instead of on a player's machine.
#
#   player_copy.sh start TRISHOT WORKDIR   starts it and waits until it holds the lock
#   player_copy.sh stop WORKDIR            ends it
set -euo pipefail
action=$1
if [ "$action" = stop ]; then
  work=$2
  for name in game xvfb; do
    [ -f "$work/$name.pid" ] && kill "$(cat "$work/$name.pid")" 2>/dev/null || true
  done
  exit 0
fi
trishot=$2
work=$3
lock="${XDG_RUNTIME_DIR:-/tmp}/trishot-$(id -u).lock"
for tool in Xvfb flock; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: no player copy" >&2; exit 0; }
done
if ! flock -n "$lock" true 2>/dev/null; then
  echo "a copy of the game already holds $lock: the tests run beside it" >&2
  exit 0
fi
rm -rf "$work" && mkdir -p "$work/data" "$work/config"
# Both outlive this script: the test run's last step stops them.
setsid Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 </dev/null &
echo $! >"$work/xvfb.pid"
display=""
for _ in $(seq 200); do
  display=$(tr -dc 0-9 <"$work/display" 2>/dev/null) || true
  [ -n "$display" ] && break
  sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; cat "$work/xvfb.log" >&2; exit 1; }
# Its replays and settings stay in the build; only the lock is the player's.
env -u SDL_VIDEODRIVER DISPLAY=":$display" XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config" ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy setsid timeout 3600 "$trishot" >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null &
echo $! >"$work/game.pid"
for _ in $(seq 400); do
  if ! flock -n "$lock" true 2>/dev/null; then
    echo "a window game holds $lock for the test run" >&2
    exit 0
  fi
  kill -0 "$(cat "$work/game.pid")" 2>/dev/null || break
  sleep 0.05
done
echo "the player copy did not take $lock:" >&2
cat "$work/stderr.txt" >&2
exit 1
