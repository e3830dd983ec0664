#!/usr/bin/env bash
# The soak: the autopilot plays LEVELS levels in a row (default 30) in one game, in the
# sanitizer build (AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer), with the
# drawing context lost every 600 frames. Passes when every level ends (won, lost or left) with
# no sanitizer report, no exception caught by the frame loop, a clean exit, and resident memory
# at each level's start within 10 % of what it was at the third level's start.
#
#   scripts/soak.sh            30 levels (the full soak)
#   scripts/soak.sh 3          3 levels (./test.sh runs this)
#
# SOAK_BUILD names the build folder (default build/asan, configured and built when its game is
# missing). The run's files stay in SOAK_DIR (default build/soak): stderr, the soak log (a line
# per level start and end with frame and resident memory), the report.
set -uo pipefail
cd "$(dirname "$0")/.."
levels="${1:-30}"
build="${SOAK_BUILD:-build/asan}"
dir="${SOAK_DIR:-build/soak}"
game="$build/vellorum"
if [ ! -x "$game" ]; then
  cmake --preset asan >/dev/null && cmake --build --preset asan -j "$(nproc)" --target vellorum >/dev/null ||
    { echo "soak: the sanitizer build failed"; exit 1; }
fi
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
rm -rf "$dir"
mkdir -p "$dir"
# A level takes the pilot up to ~3000 frames; the frame budget stops a game that stops ending levels.
frames=$((levels * 8000))
i=600
while [ $i -le $frames ]; do
  echo "$i lose-context"
  i=$((i + 600))
done >"$dir/context.txt"

start=$(date +%s)
"$game" --headless --no-gpu --start-level 0,0 --autoplay --levels "$levels" --frames "$frames" \
  --script "$dir/context.txt" --soak-log "$dir/soak.log" --report "$dir/report.json" 2>"$dir/stderr"
status=$?
seconds=$(($(date +%s) - start))

fail=0
ended=$(grep -c '^level-end ' "$dir/soak.log" 2>/dev/null)
won=$(grep -c '^level-end [0-9]* won ' "$dir/soak.log" 2>/dev/null)
lost=$(grep -c '^level-end [0-9]* lost ' "$dir/soak.log" 2>/dev/null)
left=$(grep -c '^level-end [0-9]* left ' "$dir/soak.log" 2>/dev/null)
reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr")
caught=$(grep -o '"caughtExceptions": *[0-9]*' "$dir/report.json" 2>/dev/null | grep -o '[0-9]*$')
frames_run=$(grep -o '^ "frames": *[0-9]*' "$dir/report.json" 2>/dev/null | grep -o '[0-9]*$')
rss() { awk -v n="$1" '$1 == "level-start" && $2 == n { print $NF }' "$dir/soak.log"; }
rss3=$(rss 3)
rssLast=$(rss "$levels")
# The largest distance of a level start's memory from the third's, in tenths of a percent.
drift=$(awk -v base="${rss3:-0}" '$1 == "level-start" && $2 >= 3 && base > 0 {
  d = ($NF - base) * 1000 / base; if (d < 0) d = -d; if (d > m) m = d } END { printf "%d", m }' "$dir/soak.log")

echo "soak: $ended of $levels levels ended ($won won, $lost lost, $left left) in ${frames_run:-?} frames, ${seconds}s"
echo "soak: sanitizer reports $reports, caught exceptions ${caught:-?}, exit status $status"
echo "soak: resident memory at level 3 start ${rss3:-?} KB, at level $levels start ${rssLast:-?} KB," \
  "largest drift from level 3 $((drift / 10)).$((drift % 10)) %"
[ "$ended" = "$levels" ] || { echo "soak: not every level ended"; fail=1; }
[ "$reports" = 0 ] || { echo "soak: the sanitizers reported (see $dir/stderr):"; grep -E -A3 'ERROR:|runtime error:' "$dir/stderr" | head -20; fail=1; }
[ "${caught:-x}" = 0 ] || { echo "soak: the frame loop caught exceptions (see $dir/stderr)"; fail=1; }
[ "$status" = 0 ] || { echo "soak: the game exited with $status"; tail -5 "$dir/stderr"; fail=1; }
[ -n "$rss3" ] && [ "$drift" -le 100 ] || { echo "soak: resident memory did not stay within 10 % of level 3's"; fail=1; }
exit $fail
