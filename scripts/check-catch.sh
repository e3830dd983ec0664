#!/usr/bin/env bash
# Errors are never silent: no empty catch block in the tracked C++ sources. A catch logs what it
# caught or carries a one-line comment saying why nothing needs doing.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files -- '*.cpp' '*.h' '*.hpp')
[ -n "$files" ] || exit 0
# Each file is read whole (-0777), so a block spread over lines is one match.
hits=$(perl -0777 -ne 'while (/catch\s*\([^)]*\)\s*\{\s*\}/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//); print "$ARGV:$line\n" }' $files)
if [ -n "$hits" ]; then
  echo "catch: empty catch blocks (log what was caught, or say in a comment why nothing is done):"
  echo "$hits" | sed 's/^/  /'
  exit 1
fi
