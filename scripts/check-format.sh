#!/usr/bin/env bash
# Formatting: every tracked C++ source is as the repository's .clang-format writes it.
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format is not installed"; exit 1; }
if ! out=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' | xargs -0 -r -n 40 -P "$(nproc)" clang-format --dry-run -Werror 2>&1); then
  echo "format: not formatted (run clang-format -i on):"
  echo "$out" | grep -oE '^[^:]+\.(cpp|h|hpp):' | tr -d ':' | sort -u | sed 's/^/  /'
  exit 1
fi
