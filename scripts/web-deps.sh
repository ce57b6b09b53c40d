#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf,
# freetype, libpng, zlib, mpg123), all static, from Debian's source packages
# with Debian's Emscripten, into a cache folder outside the repository named
# after their versions, Emscripten's and this recipe. The cache rules are
# windows-deps.sh's: a complete folder is reused, a half-built one finished,
# one moved or copied from another path built again. The folder also holds
# em-cache/, the writable copy of Emscripten's system-library cache.
#
#   scripts/web-deps.sh        prints the prefix (the last line of stdout)
#
# TRISHOT_WEB_CACHE  where the prefixes live (default ~/.cache/trishot/web)
# JOBS               parallel compile jobs (default 2)
#
# Building against the prefix P:
#   export EM_CACHE=P/em-cache          for every emcc, em++, emcmake and emconfigure run
#   export PKG_CONFIG_LIBDIR=P/lib/pkgconfig PKG_CONFIG_PATH=
#   emcmake cmake -DCMAKE_FIND_ROOT_PATH=P -DCMAKE_PREFIX_PATH=P ...
#                                       (Emscripten's toolchain file searches its own sysroot only)
#   compile: pkg-config --cflags sdl2 SDL2_image SDL2_ttf libmpg123 libpng zlib
#   link:    pkg-config --libs of the same; every library is static and its .pc
#            names what it needs in Libs and Requires, so --static adds nothing. Also
#            "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]"
#            (SDL's audio JavaScript calls them; only -sUSE_SDL=2 would add them), and
#            -sMINIFY_HTML=0 when linking at -O1 or above (Emscripten 3.1.6 fails on its
#            HTML minifier otherwise). No -pthread: SDL2 is built without threads. No
#            -sUSE_SDL, -sUSE_SDL_IMAGE, -sUSE_SDL_TTF, -sUSE_FREETYPE, -sUSE_LIBPNG,
#            -sUSE_ZLIB or -sUSE_MPG123: those are Emscripten's ports (downloads).
#   optional: EMSDK_PYTHON=/usr/bin/python3 and EMCC_SKIP_SANITY_CHECK=1 (each emcc run
#            starts sooner; see below); NODE_PATH=/usr/share/nodejs when node is not
#            Debian's (emcc's JavaScript optimizer, at -O2, -Os and above, needs its acorn).
#   node:    node --no-experimental-fetch prog.js (else Node's fetch fails on the .wasm path)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/wasm32-emscripten.cmake
jobs=${JOBS:-2}
cache_root=${TRISHOT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trishot/web}
source "$here/scripts/deps.sh"

say() { echo "web-deps: $*" >&2; }

# Emscripten, apt-get source's unpacker and the build tools.
trishot_packages=("${trishot_web_packages[@]}")
trishot_install_missing >&2

source "$here/scripts/deb-sources.sh"
ensure_deb_src
sources=(libsdl2 libsdl2-image libsdl2-ttf freetype libpng1.6 zlib mpg123)
source_versions "${sources[@]}"
version[emscripten]=$(dpkg-query -W -f='${Version}' emscripten)
# The recipe: this script, the shared steps and the toolchain file (deps.sh
# only installs packages).
recipe=$(cat "$0" "$here/scripts/deb-sources.sh" "$toolchain" | sha256sum | cut -c1-10)
key="sdl2-${version[libsdl2]}_image-${version[libsdl2-image]}_ttf-${version[libsdl2-ttf]}"
key+="_ft-${version[freetype]}_png-${version[libpng1.6]}_zlib-${version[zlib]}"
key+="_mpg123-${version[mpg123]}_emscripten-${version[emscripten]}_${recipe}"
key=${key//[:~+]/.}
prefix=$cache_root/$key

open_prefix "$prefix" web-deps

# Every emcc run is a Python start: Debian's Python starts it directly, where
# another python3 first in PATH (pyenv's shims) would go through shell
# scripts; and its sanity checks (which start clang and node) run once here
# instead of in every run.
[ -n "${EMSDK_PYTHON:-}" ] || [ ! -x /usr/bin/python3 ] || export EMSDK_PYTHON=/usr/bin/python3
# Its JavaScript optimizer (links at -O2, -Os and above) needs Debian's acorn, which
# a node that is not Debian's does not look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
system_cache=$(env -u EM_CACHE em-config CACHE)
export EM_CACHE=$prefix/em-cache
em_cache() { rm -rf "$EM_CACHE" && cp -a "$system_cache" "$EM_CACHE"; }
build "em-cache" em_cache
step "emcc sanity check" emcc --check
export EMCC_SKIP_SANITY_CHECK=1

cmake_build() {
  local src=$1
  shift
  nice cmake -G Ninja -S "$src" -B "$src/build-web" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTRISHOT_WEB_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" &&
    nice cmake --build "$src/build-web" -j"$jobs" &&
    cmake --install "$src/build-web"
}

# SDL2's and mpg123's configure steps are long chains of single emcc runs,
# which leave a core idle: they run in the background while the rest builds.
background=()
in_background() {
  local name=$1
  shift
  (
    log=$work/$name.log
    "$@"
  ) &
  background+=($!)
}
wait_background() {
  local pid failed=0
  for pid in "${background[@]}"; do wait "$pid" || failed=1; done
  background=()
  [ "$failed" -eq 0 ] || exit 1
}
# A step that fails leaves the other lane to finish before the work folder goes.
trap 'for pid in "${background[@]}"; do wait "$pid" || true; done; rm -rf "$work"' EXIT

# Without threads (no pthreads: the game runs single-threaded). SDL's 160-odd
# feature checks only compile (CMAKE_TRY_COMPILE_TARGET_TYPE): an emcc link is
# most of a check's time, and the SDL_config.h is the same as linked checks
# give. The two answers only a link gives are given here: Emscripten has no
# libiconv (iconv is in its libc), and -Wl,--no-undefined is for shared builds.
sdl2_lane() {
  build "SDL2" cmake_build "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=OFF \
    -DHAVE_NO_UNDEFINED=OFF
}

zlib_build() {
  cd "$(srcdir zlib)" &&
    nice emconfigure ./configure --static --prefix="$prefix" &&
    nice emmake make -j"$jobs" libz.a && make install
}

# What Debian's libpng is (the same pnglibconf.h), on this zlib.
libpng_build() {
  cmake_build "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

# Gzip-compressed fonts through this zlib, not freetype's own copy (whose
# inflate would clash with zlib's at the link); no bzip2, PNG, HarfBuzz or brotli.
freetype_build() {
  cmake_build "$(srcdir freetype)" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# The MP3 decoder the game streams its music through: the library alone, its
# generic C code (no assembly). Its config.sub is older than the emscripten
# system name, and "none" is what it takes for a target without an OS.
mpg123_build() {
  cd "$(srcdir mpg123)" &&
    nice emconfigure ./configure --host=wasm32-unknown-none --prefix="$prefix" CFLAGS=-O2 \
      --disable-shared --enable-static --with-cpu=generic --disable-modules --disable-network \
      --with-default-audio=dummy --with-audio=dummy &&
    nice emmake make -j"$jobs" src/libmpg123/libmpg123.la &&
    mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" &&
    install -m 644 src/libmpg123/mpg123.h src/libmpg123/fmt123.h "$prefix/include/" &&
    install -m 644 src/libmpg123/.libs/libmpg123.a "$prefix/lib/" &&
    install -m 644 libmpg123.pc "$prefix/lib/pkgconfig/"
}

# SDL2 and mpg123 in the background, the rest meanwhile.
fetch libsdl2
in_background sdl2 sdl2_lane
fetch mpg123
in_background mpg123 build "mpg123" mpg123_build
for p in "${sources[@]}"; do
  case $p in libsdl2 | mpg123) ;; *) fetch "$p" ;; esac
done
build "zlib" zlib_build
cd "$work"
build "libpng" libpng_build
build "freetype" freetype_build
wait_background

# PNG through libpng and zlib, as Debian's SDL2_image does on Linux, so that
# IMG_SavePNG's screenshots come out byte for byte the same; BMP; nothing else.
image_off=()
for f in AVIF GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
  image_off+=("-DSDL2IMAGE_$f=OFF")
done
build "SDL2_image" cmake_build "$(srcdir libsdl2-image)" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_BMP=ON "${image_off[@]}"

build "SDL2_ttf" cmake_build "$(srcdir libsdl2-ttf)" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# SDL2_image and SDL2_ttf write .pc files for shared builds only: theirs, from
# their templates, requiring what the static libraries use.
sdl_pc() {
  local name=$1 src=$2 requires=$3 v
  v=$(sed -nE 's/^set\((MAJOR|MINOR|MICRO)_VERSION ([0-9]+)\)/\2/p' "$src/CMakeLists.txt" |
    paste -sd.)
  sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@includedir@|\${prefix}/include|; s|@PACKAGE@|$name|; s|@VERSION@|$v|" \
    -e "s|@SDL_VERSION@|$(sed -nE 's/^set\(SDL_REQUIRED_VERSION (.*)\)/\1/p' "$src/CMakeLists.txt")|" \
    -e "s|@PC_REQUIRES@|$requires|; s|@PC_LIBS@||" "$src/$name.pc.in" \
    >"$prefix/lib/pkgconfig/$name.pc"
}
# Every library is static, so what the .pc files keep for static links
# (Requires.private, Libs.private) belongs to every link: plain pkg-config
# --libs, and CMake's pkg_check_modules, give what the link needs.
merge_private() {
  awk '
    /^Requires(\.private)?:/ {
      sub(/^Requires(\.private)?:[ \t]*/, "")
      if ($0 != "") requires = requires (requires == "" ? "" : ", ") $0
      next
    }
    /^Libs\.private:/ { sub(/^Libs\.private:[ \t]*/, ""); private = private " " $0; next }
    /^Libs:/ { libs = $0; next }
    { print }
    END { print "Requires: " requires; print libs private }
  ' "$1" >"$1.new" && mv "$1.new" "$1"
}
static_pc() {
  local f
  sdl_pc SDL2_image "$(srcdir libsdl2-image)" libpng || return 1
  sdl_pc SDL2_ttf "$(srcdir libsdl2-ttf)" freetype2 || return 1
  for f in "$prefix"/lib/pkgconfig/*.pc; do
    [ -L "$f" ] || merge_private "$f" || return 1
  done
}
build "pkg-config" static_pc

close_prefix "emcc $(emcc -dumpversion)"
