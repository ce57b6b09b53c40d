#!/usr/bin/env bash
# Packs a media folder for the browser build: MEDIA_ROOT holds media/ and
# fonts/, which the program sees as /media and /fonts. Writes
# trishot-media.data and its loader trishot-media.js into PAGE_DIR. The web
# build and its test (a package with a file left out) both pack through here.
#
#   scripts/web-pack-media.sh MEDIA_ROOT PAGE_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 MEDIA_ROOT PAGE_DIR" >&2; exit 2; }
media=$(cd "$1" && pwd)
page=$(cd "$2" && pwd)
packager=$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py
[ -f "$packager" ] || packager=/usr/share/emscripten/tools/file_packager.py
# From inside the page's folder, so the loader names its package with no build path.
cd "$page"
python3 "$packager" trishot-media.data --preload "$media/media@/media" "$media/fonts@/fonts" \
  --js-output=trishot-media.js >/dev/null
