#!/bin/sh
# The data folder on the command line: a folder the stores cannot live in is refused with its name
# (exit 2); a second game on a folder another game holds says so (exit 1); the folder is free
# again once that game has ended.
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
: > "$work/a-file"
for dir in "$work/a-file" /dev/null /proc/version/stores; do
  out=$("$game" --headless --no-gpu --frames 2 --data-dir "$dir" 2>&1)
  status=$?
  if [ $status -ne 2 ] || ! printf '%s' "$out" | grep -qF -- "$dir"; then
    echo "--data-dir $dir: exit $status, expected 2 and the folder named: $out"
    fail=1
  fi
done
mkdir "$work/stores"
# flock(1) holds the folder's lock while the second game starts.
out=$(flock "$work/stores/instance.lock" "$game" --headless --no-gpu --frames 2 --data-dir "$work/stores" 2>&1)
status=$?
if [ $status -ne 1 ] || ! printf '%s' "$out" | grep -qF "the game is already running with the data folder $work/stores"; then
  echo "second game: exit $status, expected 1 and 'already running': $out"
  fail=1
fi
if ! "$game" --headless --no-gpu --frames 2 --data-dir "$work/stores"; then
  echo "the folder is not free after the other game ended"
  fail=1
fi
exit $fail
