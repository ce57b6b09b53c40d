# Installs the Debian packages Trishot needs that are not installed yet.
# Sourced by the play and test scripts.
trishot_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libmp3lame-dev libmpg123-dev
  libcli11-dev nlohmann-json3-dev libsimpleini-dev zlib1g-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox libx11-dev
  libgl1 libegl1 libgl1-mesa-dri
  desktop-file-utils appstream man-db groff-base dpkg-dev file lintian
  python3
  fonts-ipafont-gothic
  libsqlite3-dev sqlite3 libcpp-httplib-dev libssl-dev
  # The score board over PostgreSQL: the client library, and the server its tests start.
  libpq-dev postgresql
)

# The Windows build (scripts/windows-deps.sh, windows-build.sh): the mingw-w64
# compilers, apt-get source's unpacker, the header-only libraries it copies,
# and Wine with the zip tools for its tests and its package.
trishot_windows_packages=(
  cmake make pkg-config dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  libgtest-dev libcli11-dev nlohmann-json3-dev libsimpleini-dev
  wine64 zip unzip python3 fonts-dejavu-core fonts-dejavu-extra
)
# The browser build (scripts/web-deps.sh, web-build.sh, web-test.sh): Emscripten,
# what its libraries' sources need to build, and Chromium with WebDriver for its test.
# fonttools cuts the DejaVu faces the page ships to the characters the game draws.
trishot_web_packages=(
  cmake ninja-build make pkg-config dpkg-dev bzip2 xz-utils patch emscripten
  libcli11-dev nlohmann-json3-dev libsimpleini-dev fonts-dejavu-core python3
  chromium chromium-driver python3-selenium
  python3-fonttools
)

# Extra packages may be named: trishot_install_missing clang
trishot_install_missing() {
  local missing=()
  local p
  for p in "${trishot_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}
