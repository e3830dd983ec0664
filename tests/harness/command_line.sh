#!/bin/sh
# The command lines of the game and its tools: --help goes to standard output with exit 0;
# --screenshot refuses a file that would not be a PNG; --dump-tree FRAME:- writes to standard
# output; a start without a display and without --headless is an error. Arguments: the game,
# then each tool.
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
for program in "$@"; do
  "$program" --help >"$work/out" 2>"$work/err"
  status=$?
  if [ $status -ne 0 ] || ! grep -qi '^usage' "$work/out" || [ -s "$work/err" ]; then
    echo "$program --help: exit $status, expected 0 with the usage on standard output only"
    cat "$work/out" "$work/err"
    fail=1
  fi
done
mkdir "$work/shots"
for shot in 5:x.jpg 5:x.PNG.txt 5:png; do
  out=$(cd "$work/shots" && "$game" --headless --no-gpu --frames 6 --screenshot "$shot" 2>&1)
  status=$?
  if [ $status -ne 2 ] || ! printf '%s' "$out" | grep -q 'must end in .png'; then
    echo "--screenshot $shot: exit $status, expected 2: $out"
    fail=1
  fi
done
if ls "$work/shots" | grep -q .; then
  echo "a refused screenshot left a file: $(ls "$work/shots")"
  fail=1
fi
(cd "$work/shots" && "$game" --headless --no-gpu --frames 6 --dump-tree 4:- >"$work/dump.json")
status=$?
if [ $status -ne 0 ] || ! grep -q '"frame": 4' "$work/dump.json" || [ -e "$work/shots/-" ]; then
  echo "--dump-tree 4:-: exit $status, expected the dump on standard output and no file named -"
  fail=1
fi
# Without --headless and without a display the game says so instead of running without a window.
out=$(env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY "$game" --frames 5 --data-dir "$work/stores" 2>&1)
status=$?
if [ $status -ne 1 ] || ! printf '%s' "$out" | grep -q 'no display to open a window on.*--headless'; then
  echo "no display: exit $status, expected 1 and a message: $out"
  fail=1
fi
exit $fail
