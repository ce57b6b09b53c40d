#!/usr/bin/env bash
# A long headless run of looped whole games in the sanitizer build, then fresh
# rounds that clear the game again and again: no sanitizer report, every scene
# entered many times, resident memory flat after warm-up.
#   bench/soak.sh [ITERATIONS] [BUILD_DIR]
# ITERATIONS defaults to 1,000,000; BUILD_DIR to build-asan (configure it with
# -DTRISHOT_SANITIZE=ON). CI runs 50,000. Run the million niced on a shared
# machine: nice -n 19 bench/soak.sh
set -euo pipefail
cd "$(dirname "$0")/.."
iterations=${1:-1000000}
build=${2:-build-asan}
[ -x "$build/trishot" ] || { echo "no $build/trishot: build it first" >&2; exit 2; }
work="$build/soak"
rm -rf "$work"
mkdir -p "$work"
# Leaks are reported at exit. ASan holds freed blocks back in a quarantine to
# catch use after free, and the game frees little each iteration, so an 8 MB
# quarantine was still filling 300,000 iterations in (+5.8 MB, then flat): a
# 1 MB one is full within the warm-up and still catches recent frees.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
exec python3 bench/soak.py "$build/trishot" "$iterations" --work "$work"
