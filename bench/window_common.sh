# Shared by the window benchmarks (sourced): a private Xvfb on a free display
# through the tests' own helper (tests/e2e/xvfb_session.sh), a work folder of
# their own, the bench's tools built into it, and the key presses that take the
# game from the title into stage 1.
#   need TOOL...        exits 2 naming the packages when a tool is missing
#   build_tool NAME LIBS...  compiles bench/tools/NAME.c into the work folder,
#                       prints its path
# window_common.sh itself needs $here (the bench folder) and sets $work.

# Into stage 1 and firing, through XTest: Z leaves the title, C the prologue;
# repeated, since the window maps before the media are loaded. Then Z held.
# Run by window_sampler with $WID set.
tap='sleep 0.15; xdotool keydown K; sleep 0.1; xdotool keyup K'
play_hook="xdotool windowfocus \$WID; for i in 1 2 3 4 5 6 7 8; do ${tap//K/z}; ${tap//K/c}; done; xdotool keydown z"

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "needs $tool (apt-get install xvfb xdotool x11-utils libx11-dev libxdamage-dev libxfixes-dev libxtst-dev)" >&2
      exit 2
    }
  done
}
need Xvfb xdotool cc

build_tool() {
  local name=$1
  shift
  cc -O2 -Wall -Wextra -o "$work/$name" "$here/tools/$name.c" "$@" || {
    echo "cannot build $name (apt-get install libx11-dev libxdamage-dev libxfixes-dev libxtst-dev)" >&2
    exit 2
  }
  echo "$work/$name"
}

work=$(mktemp -d)
xvfb_screen=1024x768x24
. "$here/../tests/e2e/xvfb_session.sh"
trap 'cleanup; rm -rf "$work"' EXIT
