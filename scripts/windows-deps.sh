#!/usr/bin/env bash
# Builds the libraries the Windows x64 build links (SDL2, SDL2_image,
# freetype, SDL2_ttf, mpg123, zlib, LAME, GoogleTest) from
# Debian's source packages with the mingw-w64 compilers, into a cache folder
# outside the repository named after their versions and this recipe. A folder
# that is already complete is reused; a missing one is built; a half-built one
# (an interrupted run) is finished; one moved or copied from another path is
# built again.
#
#   scripts/windows-deps.sh        prints the prefix (the last line of stdout)
#
# TRISHOT_WIN64_CACHE  where the prefixes live (default ~/.cache/trishot/win64)
# JOBS                 parallel compile jobs (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
jobs=${JOBS:-2}
cache_root=${TRISHOT_WIN64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trishot/win64}
source "$here/scripts/deps.sh"

say() { echo "windows-deps: $*" >&2; }

# The compilers, apt-get source's unpacker and the header-only libraries.
trishot_packages=("${trishot_windows_packages[@]}")
trishot_install_missing >&2

source "$here/scripts/deb-sources.sh"
ensure_deb_src
sources=(libsdl2 libsdl2-image freetype libsdl2-ttf mpg123 zlib lame)
source_versions "${sources[@]}"
version[googletest]=$(dpkg-query -W -f='${Version}' libgtest-dev)
compiler=$($triple-gcc-posix -dumpversion)
# The recipe: this script, the shared steps and the toolchain file (deps.sh
# only installs packages).
recipe=$(cat "$0" "$here/scripts/deb-sources.sh" "$toolchain" | sha256sum | cut -c1-10)
key="sdl2-${version[libsdl2]}_image-${version[libsdl2-image]}"
key+="_ft-${version[freetype]}_ttf-${version[libsdl2-ttf]}_mpg123-${version[mpg123]}"
key+="_zlib-${version[zlib]}_lame-${version[lame]}"
key+="_gtest-${version[googletest]}_gcc-${compiler}_${recipe}"
key=${key//[:~+]/.}
prefix=$cache_root/$key

open_prefix "$prefix" win64-deps

cmake_build() {
  local src=$1
  shift
  nice cmake -S "$src" -B "$src/build-win64" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTRISHOT_WIN64_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release "$@" &&
    nice cmake --build "$src/build-win64" -j"$jobs" &&
    cmake --install "$src/build-win64"
}

for p in "${sources[@]}"; do fetch "$p"; done

build "SDL2" cmake_build "$(srcdir libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF

# PNG and BMP through the built-in stb_image; PNG writing for screenshots.
build "SDL2_image" cmake_build "$(srcdir libsdl2-image)" -DBUILD_SHARED_LIBS=ON \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_BMP=ON

# Static and alone: no zlib, PNG, bzip2, brotli or HarfBuzz inside fonts.
build "freetype" cmake_build "$(srcdir freetype)" -DBUILD_SHARED_LIBS=OFF \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

build "SDL2_ttf" cmake_build "$(srcdir libsdl2-ttf)" -DBUILD_SHARED_LIBS=ON \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The MP3 decoder the game streams its music through: the library alone.
mpg123_build() {
  cd "$(srcdir mpg123)" &&
    nice ./configure --host=$triple --prefix="$prefix" CC=$triple-gcc-posix \
      --enable-shared --disable-static --disable-modules --disable-network \
      --with-default-audio=dummy --with-audio=dummy &&
    nice make -j"$jobs" src/libmpg123/libmpg123.la &&
    make install-libLTLIBRARIES install-nodist_includeHEADERS install-includeHEADERS \
      install-pkgconfigDATA
}
build "mpg123" mpg123_build
cd "$work"

# Static: zlib's DLL needs a resource file that Debian's source leaves out.
zlib_build() {
  local src
  src=$(srcdir zlib)
  nice cmake -S "$src" -B "$src/build-win64" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTRISHOT_WIN64_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release &&
    nice cmake --build "$src/build-win64" --target zlibstatic -j"$jobs" &&
    mkdir -p "$prefix/include" "$prefix/lib" &&
    install -m 644 "$src/zlib.h" "$src/build-win64/zconf.h" "$prefix/include/" &&
    install -m 644 "$src/build-win64/libzlibstatic.a" "$prefix/lib/libz.a"
}
build "zlib" zlib_build

lame_build() {
  cd "$(srcdir lame)" &&
    nice ./configure --host=$triple --prefix="$prefix" CC=$triple-gcc-posix \
      --disable-shared --enable-static --disable-frontend --disable-gtktest &&
    nice make -j"$jobs" && make install
}
build "LAME" lame_build
cd "$work"

# Debian ships GoogleTest's sources with libgtest-dev.
cp -r /usr/src/googletest "$work/googletest"
build "GoogleTest" cmake_build "$work/googletest" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF \
  -DINSTALL_GTEST=ON

# Header-only: Debian's installed headers and CMake package files serve as they are.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
# SimpleIni converts with Windows' own functions there: its header alone.
cp /usr/include/SimpleIni.h "$prefix/include/"
version[simpleini]=$(dpkg-query -W -f='${Version}' libsimpleini-dev)
cat >"$prefix/lib/pkgconfig/simpleini.pc" <<EOF
prefix=$prefix
includedir=\${prefix}/include

Name: simpleini
Description: C++ library for INI-style configuration files (header only)
Version: ${version[simpleini]%%-*}
Cflags: -I\${includedir}
EOF

close_prefix "mingw-w64 gcc $compiler"
