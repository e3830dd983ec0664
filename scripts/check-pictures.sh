#!/usr/bin/env bash
# Pictures draw their letters as shapes: SVG text depends on the fonts a machine has installed
# (the same picture would look different elsewhere) and its font caches leak in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files 'content/pictures/*.svg' | xargs -r grep -l -E '<text[ >]|<tspan[ >]' || true)
if [ -n "$bad" ]; then
  echo "check-pictures: SVG text in pictures (draw letters as paths):"
  echo "$bad"
  exit 1
fi
