#!/bin/sh
# Replays: a recorded run played back gives the same tree dump, state dump and report, byte for
# byte. The pilot flying the first planet with a context loss and a pause on the way (and that
# replay recorded again gives the same log); the menu driven by a script on a 1280x720 device
# (pointer positions through the screen fit), with typed text that has spaces at its ends; and
# a run in a window on the real clock, which keeps its rasterised pictures in $XDG_CACHE_HOME/vellorum. Options that would change the game are refused next to --replay. Argument: the game.
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The game in a window keeps its rasterised pictures in the user's cache folder: here, a scratch one.
export XDG_CACHE_HOME="$work/cache"
fail=0

same() { # FILE_A FILE_B WHAT
  if ! cmp -s "$1" "$2"; then
    echo "replay: $3 differs"
    diff "$1" "$2" | head -20
    fail=1
  fi
}

printf '200 lose-context\n700 key 80\n760 key 80\n' >"$work/flight.txt"
"$game" --headless --no-gpu --start-level 0,0 --autoplay --frames 3000 --script "$work/flight.txt" \
  --record "$work/flight.rec" --dump-tree 2999:"$work/t1" --dump-state 2999:"$work/s1" --report "$work/r1" ||
  { echo "replay: the recorded flight failed"; fail=1; }
"$game" --replay "$work/flight.rec" --dump-tree 2999:"$work/t2" --dump-state 2999:"$work/s2" \
  --report "$work/r2" --record "$work/again.rec" || { echo "replay: the flight's replay failed"; fail=1; }
same "$work/t1" "$work/t2" "the flight's tree dump"
same "$work/s1" "$work/s2" "the flight's state dump"
same "$work/r1" "$work/r2" "the flight's report"
same "$work/flight.rec" "$work/again.rec" "the replay's own log"
grep -q '"outcome"' "$work/r1" || { echo "replay: the pilot played no level"; fail=1; }
grep -q '^200 lose-context$' "$work/flight.rec" || { echo "replay: the context loss is not in the log"; fail=1; }
grep -q '^[0-9]* key 38$' "$work/flight.rec" || { echo "replay: the pilot's keys are not in the log"; fail=1; }

printf '60 down 200 200\n62 move 260 220\n64 up 260 220\n70 text "  two words "\n90 key 27\n100 deactivate\n110 activate\n130 key 27\n' >"$work/menu.txt"
"$game" --headless --no-gpu --size 1280x720 --frames 200 --script "$work/menu.txt" --record "$work/menu.rec" \
  --dump-tree 199:"$work/m1" || { echo "replay: the recorded menu run failed"; fail=1; }
"$game" --replay "$work/menu.rec" --dump-tree 199:"$work/m2" || { echo "replay: the menu's replay failed"; fail=1; }
same "$work/m1" "$work/m2" "the menu's tree dump"
grep -q '^70 text "  two words "$' "$work/menu.rec" || { echo "replay: typed text is not kept as typed"; fail=1; }

# A window on the real clock (SDL's offscreen driver, named, is taken as meant): the log holds
# what the clock read in every frame, and the headless replay's clock reads the same.
SDL_VIDEODRIVER=offscreen "$game" --frames 150 --script "$work/menu.txt" --data-dir "$work/window" \
  --record "$work/window.rec" --dump-tree 149:"$work/w1" || { echo "replay: the window run failed"; fail=1; }
"$game" --replay "$work/window.rec" --dump-tree 149:"$work/w2" || { echo "replay: the window's replay failed"; fail=1; }
same "$work/w1" "$work/w2" "the window run's tree dump"
[ "$(grep -c '^[0-9]* clock ' "$work/window.rec")" = 150 ] || { echo "replay: the window's clock is not logged"; fail=1; }
ls "$work/cache/vellorum/"*.pic >/dev/null 2>&1 ||
  { echo "replay: the game in a window kept no pictures in \$XDG_CACHE_HOME/vellorum"; fail=1; }

for bad in "--seed 2" "--start-level 1,0" "--script $work/menu.txt" "--data-dir $work"; do
  "$game" --replay "$work/menu.rec" $bad >/dev/null 2>&1
  [ $? -eq 2 ] || { echo "replay: --replay with $bad was not refused"; fail=1; }
done
exit $fail
