#!/usr/bin/env bash
# Tests the browser build in headless Chromium (Selenium drives it; scripts/web_test.py):
#  - the committed play-through gives the same dump bytes as the Linux build;
#  - the title's screenshot equals the Linux build's (bytes, else decoded pixels);
#  - a media package lacking one file ends with "trishot exit 1" and the file-error message;
#  - an input URL that 404s ends with "trishot exit 2" before the program starts;
#  - in window mode the title comes, key presses reach the game, Escape ends it;
#    the page as shown at 1280x720 is saved as build-web/page-1280x720.png;
#  - on a phone (844x390, touch emulated): the picture's fit, portrait, the first tap, touch play,
#    the pause menu by touch, offline play and a new version, Play again, the screenshot
#    button, a gamepad connected late (scripts/web_test_phone.py).
# Every check runs and prints PASS or FAIL with its time; the status is 1 when any failed.
#
#   scripts/web-test.sh [PAGE_DIR [LINUX_BUILD_DIR]]
#
# PAGE_DIR defaults to the folder scripts/web-build.sh makes (build-web/trishot-<version>-web),
# the media it packaged being build-web/media-root/ beside it; LINUX_BUILD_DIR (default build)
# holds the Linux trishot to compare with. CHROMIUM and CHROMEDRIVER name other binaries.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
trishot_install_missing "${trishot_web_packages[@]}"

version=$(sed -nE 's/^project\(trishot VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
page=${1:-build-web/trishot-$version-web}
linux_build=${2:-build}
for f in index.html trishot.js trishot.wasm trishot-media.js trishot-media.data; do
  [ -f "$page/$f" ] || { echo "web-test: $page/$f is missing (run scripts/web-build.sh)" >&2; exit 1; }
done
media_root=$(dirname "$page")/media-root
[ -d "$media_root/media" ] && [ -d "$media_root/fonts" ] ||
  { echo "web-test: $media_root (media/ and fonts/ as packaged) is missing" >&2; exit 1; }
[ -x "$linux_build/trishot" ] ||
  { echo "web-test: $linux_build/trishot is missing (build the Linux program first)" >&2; exit 1; }

find_tool() {  # find_tool SETTING NAME...: the setting's value, else the first NAME on PATH
  local setting=$1 name
  shift
  if [ -n "$setting" ]; then echo "$setting"; return; fi
  for name in "$@"; do
    if command -v "$name" >/dev/null; then command -v "$name"; return; fi
  done
  echo "web-test: none of $* is on PATH" >&2
  exit 1
}
chromium=$(find_tool "${CHROMIUM:-}" chromium chromium-browser)
chromedriver=$(find_tool "${CHROMEDRIVER:-}" chromedriver)
# The package without one file is packed as web-build.sh packs the real one.
packing=(--pack-media "$(pwd)/scripts/web-pack-media.sh")
if [ ! -x scripts/web-pack-media.sh ]; then
  packing=(--file-packager "$(command -v file_packager || echo /usr/share/emscripten/tools/file_packager.py)")
fi

# The score board's pages too, when the Linux build has the board (TRISHOT_SCORES names another).
scores=${TRISHOT_SCORES:-$linux_build/trishot-scores}
board=()
if [ -x "$scores" ]; then
  board=(--scores "$scores")
else
  echo "web-test: no $scores: the score board's pages are not tested" >&2
fi

# Debian's Python: python3-selenium is installed for it, whatever python3 comes first on PATH.
exec /usr/bin/python3 scripts/web_test.py --page "$page" --media-root "$media_root" \
  --linux "$linux_build/trishot" --e2e tests/e2e --out "$(dirname "$page")" \
  --chromium "$chromium" --chromedriver "$chromedriver" "${packing[@]}" "${board[@]}"
