#!/usr/bin/env bash
# Fuzzes every target of fuzz/ for SECONDS seconds each (default 60), FUZZ_JOBS at a time
# (default 2), at low priority: builds the preset "fuzz" (clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each target on its seed corpus (fuzz/corpus/NAME,
# never written) and on its own growing corpus in build/fuzz/runs/NAME/corpus.
#
#   scripts/fuzz.sh 600            ten minutes per target
#   scripts/fuzz.sh 5 timeline     five seconds, one target
#
# A crash, a sanitizer report, a leak, an out-of-memory or a hang leaves its input in
# build/fuzz/runs/NAME/ (crash-*, leak-*, oom-*, timeout-*); reproduce it with
# build/fuzz/fuzz_NAME FILE, fix it, and keep the input in fuzz/corpus/NAME/ under a name that
# says what it is. Prints executions, corpus size and findings per target; exit status 1 when
# anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-2}"

cmake --preset fuzz >/dev/null
if ! out=$(cmake --build --preset fuzz -j "$(nproc)" 2>&1); then
  echo "$out" | tail -40
  echo "fuzz: the fuzz build failed"
  exit 1
fi

runs=build/fuzz/runs
if [ $# -gt 0 ]; then names=("$@"); else names=(); for f in fuzz/*.cpp; do n=$(basename "$f" .cpp); names+=("$n"); done; fi

run_one() {
  local name=$1 seconds=$2 dir=build/fuzz/runs/$1
  mkdir -p "$dir/corpus"
  rm -f "$dir"/crash-* "$dir"/leak-* "$dir"/oom-* "$dir"/timeout-*
  nice -n 15 "build/fuzz/fuzz_$name" "$dir/corpus" "fuzz/corpus/$name" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$dir/" -print_final_stats=1 >"$dir/log" 2>&1 || true
}
export -f run_one
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds"

found=0
printf '%-10s %12s %8s %8s\n' target executions corpus findings
for name in "${names[@]}"; do
  dir=$runs/$name
  execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo "?")
  corpus=$(($(find "$dir/corpus" -type f | wc -l) + $(find "fuzz/corpus/$name" -type f | wc -l)))
  findings=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) | wc -l)
  printf '%-10s %12s %8s %8s\n' "$name" "$execs" "$corpus" "$findings"
  if [ "$findings" != 0 ] || ! grep -aq 'Done [0-9]* runs' "$dir/log"; then
    found=1
    grep -aE 'ERROR|SUMMARY|fuzz check|runtime error' "$dir/log" | head -5 | sed 's/^/    /'
    ls "$dir" | grep -E '^(crash|leak|oom|timeout)-' | sed "s|^|    $dir/|"
  fi
done
exit $found
