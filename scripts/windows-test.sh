#!/usr/bin/env bash
# Tests the Windows build under Wine, each part timed:
#  - each test program once, whole: frame, actors, enemies, game, app,
#    journal and kit (the kit on SDL's offscreen and dummy drivers);
#  - the committed play-through gives the same dump bytes as the Linux build;
#  - the zip, unpacked into a fresh Wine profile, plays 600 frames headless,
#    and stops with status 1 naming a media file that was removed.
# Every check runs; the status is 1 when any failed.
#
#   scripts/windows-test.sh BUILD_DIR ZIP
#
# The Linux trishot for the comparison: TRISHOT_LINUX_BINARY, else the one
# scripts/test builds (build-test-release), else build/trishot.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "$1" && pwd)
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source scripts/windows-wine.sh
wine_profile "$build/wine"
wine_session
wine_dll_path "$(sed -n 's/^TRISHOT_WIN64_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")"
failed=0
fail() {
  echo "windows-test: FAILED: $*" >&2
  failed=1
}
all_start=$SECONDS

echo "== Windows test programs under Wine =="
logs=$build/test-logs
mkdir -p "$logs"
for program in frame_tests actors_tests enemies_tests game_tests app_tests journal_tests menu_tests \
  kit_tests; do
  start=$SECONDS
  if (cd "$build/tests" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    wine_run "./$program.exe" --gtest_brief=1 >"$logs/$program.log" 2>&1); then
    echo "windows-test: $program: $(grep -o 'PASSED.*' "$logs/$program.log" | tail -1)" \
      "($((SECONDS - start)) s)"
  else
    tail -40 "$logs/$program.log" >&2
    fail "$program (log: $logs/$program.log)"
  fi
done

echo "== play-through: Linux and Windows dumps =="
start=$SECONDS
linux=${TRISHOT_LINUX_BINARY:-}
for candidate in build-test-release/trishot build/trishot; do
  [ -z "$linux" ] && [ -x "$candidate" ] && linux=$candidate
done
if [ -z "$linux" ]; then
  fail "no Linux trishot to compare with (run scripts/test first, or set TRISHOT_LINUX_BINARY)"
else
  run=(--headless --seed 1 --frames 7900 --input "$root/tests/e2e/play_through_seed1.txt")
  "$linux" "${run[@]}" --dump "$build/play-through-linux.jsonl" || fail "Linux play-through"
  wine_run "$build/trishot.exe" "${run[@]}" --dump "$build/play-through-windows.jsonl" ||
    fail "Windows play-through"
  # The dump is written in binary on both: the bytes themselves must match.
  if cmp "$build/play-through-linux.jsonl" "$build/play-through-windows.jsonl"; then
    echo "windows-test: play-through: $(wc -l <"$build/play-through-linux.jsonl") dump lines" \
      "identical ($((SECONDS - start)) s)"
  else
    diff "$build/play-through-linux.jsonl" "$build/play-through-windows.jsonl" | head -6 >&2
    fail "the play-through dumps differ"
  fi
fi

echo "== the zip in a fresh Wine profile =="
unpacked=$(mktemp -d "${TMPDIR:-/tmp}/trishot-zip.XXXXXX")
unzip -q "$zip" -d "$unpacked"
game=$(find "$unpacked" -name trishot.exe | head -1)
(
  unset WINEPATH
  start=$SECONDS
  wine_profile "$unpacked/profile"
  wine_session
  echo "windows-test: fresh Wine profile $((SECONDS - start)) s"
  status=0
  wine_run "$game" --headless --frames 600 || status=$?
  [ $status -eq 0 ] || { echo "windows-test: FAILED: 600 headless frames gave status $status" >&2; exit 1; }
  echo "windows-test: 600 headless frames: status 0"
  media=$(dirname "$game")/media
  victim=$(ls "$media" | grep -P '[^\x00-\x7F]' | head -1)
  rm "$media/$victim"
  status=0
  wine_run "$game" --headless --frames 3 2>"$unpacked/err.txt" || status=$?
  if [ $status -ne 1 ] || ! grep -qF "$victim" "$unpacked/err.txt"; then
    cat "$unpacked/err.txt" >&2
    echo "windows-test: FAILED: without media/$victim: status $status" >&2
    exit 1
  fi
  echo "windows-test: without media/$victim: status 1, named on stderr ($((SECONDS - start)) s)"
) || fail "the unpacked zip"
rm -rf "$unpacked"

echo "windows-test: $((SECONDS - all_start)) s in all"
[ $failed -eq 0 ] && echo "windows-test: all passed"
exit $failed
