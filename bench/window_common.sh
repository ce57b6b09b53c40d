# Shared by the window benchmarks (sourced): a private Xvfb on a free display,
# and the key presses that take the game from the title into stage 1.

# Into stage 1 and firing, through XTest: Z leaves the title, C the prologue;
# repeated, since the window maps before the media are loaded. Then Z held.
tap='sleep 0.15; xdotool keydown K; sleep 0.1; xdotool keyup K'
play_hook="xdotool windowfocus \$WID; for i in 1 2 3 4 5 6 7 8; do ${tap//K/z}; ${tap//K/c}; done; xdotool keydown z"

measure=/work/shared/tools/measure.sh

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "needs $tool (apt-get install xvfb xdotool x11-utils libx11-dev libxdamage-dev libxfixes-dev libxtst-dev)" >&2
      exit 2
    }
  done
}

# First display from :190 with no X server.
free_display() {
  local n
  for n in $(seq 190 199); do
    [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] || { echo ":$n"; return; }
  done
  echo "no free X display in :190-:199" >&2
  exit 2
}

xvfb_pid=""
start_xvfb() {
  Xvfb "$1" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do xdpyinfo -display "$1" >/dev/null 2>&1 && return; sleep 0.05; done
  echo "Xvfb on $1 did not start" >&2
  exit 2
}
stop_xvfb() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""; }
trap stop_xvfb EXIT

# A lock folder of our own: a game already running elsewhere (a player, a test)
# must not stop the benchmark, nor the benchmark it.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# Nor may it read the player's settings, or write them and replays into the home folder.
XDG_CONFIG_HOME=$(mktemp -d)
XDG_DATA_HOME=$(mktemp -d)
export XDG_CONFIG_HOME XDG_DATA_HOME
trap 'stop_xvfb; rm -rf "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT
