# shellcheck shell=bash
# Building libraries from Debian's source packages into a cache folder: the
# parts windows-deps.sh and web-deps.sh share. Sourced after the script has
# defined say() (its progress lines, on stderr).
#
#   ensure_deb_src                 deb-src entries for the configured archives
#   source_versions PKG...         version[PKG]: what apt-get source would fetch
#   open_prefix PREFIX NAME        reuse a complete PREFIX (prints it, exits),
#                                  else start or finish it in a work folder
#   fetch PKG, srcdir PKG          download and unpack a source; its folder
#   step WHAT CMD..., build WHAT CMD...   timed quiet steps; build is skipped
#                                  when an earlier run finished it
#   close_prefix [LINE...]         versions.txt, the .complete stamp, the prefix

declare -A version

deb_sudo=""
[ "$(id -u)" -ne 0 ] && deb_sudo="sudo"

# apt-get source needs deb-src entries: the same archives as the deb entries.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  say "adding deb-src entries for the configured archives"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" |
      $deb_sudo tee "/etc/apt/sources.list.d/trishot-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    grep -E '^deb ' /etc/apt/sources.list | sed -E 's/^deb /deb-src /' |
      $deb_sudo tee /etc/apt/sources.list.d/trishot-src.list >/dev/null
  fi
  $deb_sudo apt-get update -q >&2
}

source_versions() {
  local p dsc
  # One apt-get for all: it takes a second or so each time.
  while read -r _ dsc _; do
    case $dsc in *.dsc) dsc=${dsc%.dsc} && version[${dsc%%_*}]=${dsc#*_} ;; esac
  done < <(apt-get source --print-uris -qq "$@")
  for p in "$@"; do
    [ -n "${version[$p]:-}" ] || { say "no source package $p (is deb-src configured?)"; exit 1; }
  done
}

# The libraries' pkg-config and CMake files hold the absolute path they were
# installed to, so a folder is only usable where it was built: .prefix records
# that path. A folder moved or copied here from elsewhere is built again. A
# folder left half-built (an interrupted run) keeps the libraries whose step
# finished (their .built-* stamps) and builds the rest.
open_prefix() {
  prefix=$1
  if [ -d "$prefix" ] && [ "$(cat "$prefix/.prefix" 2>/dev/null)" != "$prefix" ]; then
    say "$prefix was built elsewhere (its files name another path): building it again"
    rm -rf "$prefix"
  fi
  if [ -f "$prefix/.complete" ]; then
    say "cached: $prefix"
    echo "$prefix"
    exit 0
  fi
  say "building into $prefix"
  mkdir -p "$prefix"
  printf '%s\n' "$prefix" >"$prefix/.prefix"
  work=$(mktemp -d "${TMPDIR:-/tmp}/trishot-$2.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  log=$work/build.log
  cd "$work"
}

# Runs a step quietly; its log is shown when it fails.
step() {
  local what=$1
  shift
  local start=$SECONDS
  if ! "$@" >"$log" 2>&1; then
    tail -60 "$log" >&2
    say "$what failed"
    exit 1
  fi
  say "$what: $((SECONDS - start)) s"
}
# A library's build step, skipped when an earlier run finished it.
build() {
  local what=$1
  if [ -f "$prefix/.built-$what" ]; then
    say "$what: built before"
    return 0
  fi
  step "$@"
  touch "$prefix/.built-$what"
}

# A mirror may lack a file of the version apt names (an upstream signature, or
# a security update's tarballs): then the newest version that downloads is
# taken, unpacked as dpkg-source does (upstream tarball, then Debian's patches).
# The version taken is kept in a file, as fetches may run in background jobs.
download() {
  local p=$1 v
  mkdir -p "$work/fetched"
  for v in "${version[$p]}" $(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -urV); do
    rm -f "$work/$p"_*
    if apt-get source -q --download-only "$p=$v" ||
      ls "$work/$p"_*.orig.tar.* "$work/$p"_*.debian.tar.* >/dev/null 2>&1; then
      printf '%s\n' "$v" >"$work/fetched/$p"
      return 0
    fi
  done
  return 1
}
unpack() {
  local p=$1 dsc dir patch
  dsc=$(ls "$work/$p"_*.dsc | head -1)
  dpkg-source --no-check -x "$dsc" && return 0
  dir=$work/$p-$(sed -E 's/^[0-9]+://; s/-[^-]*$//' <"$work/fetched/$p")
  rm -rf "$dir"
  mkdir -p "$dir"
  tar -xf "$(ls "$work/$p"_*.orig.tar.* | grep -v '\.asc$' | head -1)" -C "$dir" --strip-components=1
  tar -xf "$(ls "$work/$p"_*.debian.tar.* | head -1)" -C "$dir"
  [ -f "$dir/debian/patches/series" ] || return 0
  for patch in $(sed 's/#.*//' "$dir/debian/patches/series"); do
    patch -d "$dir" -p1 -s <"$dir/debian/patches/$patch" || return 1
  done
}
fetch() {
  step "fetch $1" download "$1"
  step "unpack $1" unpack "$1"
}
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Records what the folder was built from and marks it complete.
close_prefix() {
  local p
  for p in "${!version[@]}"; do
    echo "$p $(cat "$work/fetched/$p" 2>/dev/null || echo "${version[$p]}")"
  done | sort >"$prefix/versions.txt"
  [ $# -eq 0 ] || printf '%s\n' "$@" >>"$prefix/versions.txt"
  touch "$prefix/.complete"
  say "done: $(du -sh "$prefix" | cut -f1) in $prefix"
  echo "$prefix"
}
