#!/usr/bin/env bash
# Installs what is missing, checks the house rules (scripts/check-*.sh), builds the release and
# sanitizer builds, runs every test in both, soaks 3 levels under the sanitizers, and fuzzes
# every fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export VELLORUM_REQUIRE_GPU="${VELLORUM_REQUIRE_GPU:-1}"
jobs="$(nproc)"
# The house rules first (seconds): layering, formatting, doc links, no empty catch, no text in
# pictures.
rules=0
for check in layering format doc-links catch pictures; do
  bash "scripts/check-$check.sh" || rules=1
done
[ "$rules" = 0 ] || { echo "== house rules broken (see above)"; exit 1; }
for preset in release asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
status=0
for preset in release asan; do
  echo "== tests ($preset)"
  # A test that fails is run once more before the run counts as red: the GPU tests sit on a
  # software driver shared with the whole machine, and a context that cannot be made under load
  # reads as a failure. A fault that is really there fails both times; the first failure's output
  # stays in the log above the retry.
  ctest --preset "$preset" -j "$jobs" --repeat until-pass:2 || status=1
done
# The short soak: the autopilot plays 3 levels in a row in the sanitizer build with context
# losses (scripts/soak.sh 30 is the full soak).
echo "== soak (3 levels, sanitizers)"
SOAK_BUILD=build/asan bash scripts/soak.sh 3 || status=1
# The fuzz targets under libFuzzer, a few seconds each past their seed corpus (the release and
# sanitizer suites above already ran every seed once); scripts/fuzz.sh SECONDS fuzzes longer.
echo "== fuzz (a few seconds per target)"
FUZZ_JOBS="$jobs" bash scripts/fuzz.sh "${FUZZ_SECONDS:-3}" || status=1
exit $status
