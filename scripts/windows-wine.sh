# Running the Windows programs under Debian's Wine. Sourced by the Windows
# build and test scripts.
wine_binary=/usr/lib/wine/wine64
wineserver_binary=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Uses (and makes, when missing) a Wine profile in the given folder.
wine_profile() {
  export WINEPREFIX=$1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$wine_binary" wineboot --init >/dev/null 2>&1
    "$wineserver_binary" -w
  fi
}

# One wineserver for the profile until the script ends: each Wine process
# then joins it instead of starting (and tearing down) a server of its own.
wine_session() {
  "$wineserver_binary" -p
  trap 'wine_session_end' EXIT
}
wine_session_end() { "$wineserver_binary" -k 2>/dev/null || true; }

wine_run() { "$wine_binary" "$@"; }

# The folders Windows programs built here find their DLLs in: the libraries'
# prefix and the mingw-w64 runtime (libwinpthread-1.dll).
mingw_runtime=/usr/x86_64-w64-mingw32/lib
wine_dll_path() {
  local prefix=$1
  export WINEPATH="Z:${prefix//\//\\}\\bin;Z:${mingw_runtime//\//\\}"
}
