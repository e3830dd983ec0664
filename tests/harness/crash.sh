#!/bin/sh
# A crash never costs a save: the game dying on a fault (the script's "crash") writes a report
# into the data folder's crash/ naming the build, the seed, the frame and the last frames'
# input, with a stack; the stores stay as the game last wrote them; the next start says where
# the report is — on standard error and, for a player started from a desktop, in a notice on the
# main menu naming the file, closed by its OK — and the start after that does not say it again.
# Argument: the game.
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
data="$work/data"
run() { "$game" --headless --no-gpu --data-dir "$data" "$@"; }

run --frames 5 2>"$work/first.err" || { echo "crash: the first start failed"; cat "$work/first.err"; fail=1; }
# 68 frames of keys, then 4 more frames of input: the report keeps the last 60 frames.
i=2
while [ $i -le 69 ]; do echo "$i key 37"; i=$((i + 1)); done >"$work/crash.txt"
printf '70 key 38\n71 keyup 38\n75 down 100 100\n76 up 100 100\n80 crash\n' >>"$work/crash.txt"
run --seed 7 --frames 100 --script "$work/crash.txt" 2>"$work/crash.err"
status=$?
[ "$status" -ge 128 ] || { echo "crash: the crash run ended with $status, not by its signal"; fail=1; }
report=$(ls "$data"/crash/crash-*.txt 2>/dev/null | head -1)
if [ -z "$report" ]; then
  echo "crash: no report in $data/crash"
  fail=1
else
  for want in '^signal: 11 ' '^build: Vellorum ' '^seed: 7$' '^frame: 80$' '^20 key 37$' '^70 key 38$' \
    '^71 keyup 38$' '^75 down 100 100$' '^76 up 100 100$' '^stack:$' 'runCommandLine'; do
    grep -q "$want" "$report" || { echo "crash: the report lacks $want"; fail=1; }
  done
  grep -q "the report is $report" "$work/crash.err" || { echo "crash: the dying game did not say where the report is"; fail=1; }
fi
grep -q '^2 key 37$' "$report" && { echo "crash: the report keeps more than the last frames"; fail=1; }
[ -z "$(ls "$data"/crash/*.part 2>/dev/null)" ] || { echo "crash: a half-written report was left"; fail=1; }
grep -qE '"rateLaunches": *[12]' "$data"/vellorump*.json || { echo "crash: the permanent store lost what it held"; fail=1; }

printf '40 click 375 306\n' >"$work/ok.txt"
run --frames 60 --script "$work/ok.txt" --dump-tree 30:"$work/next.json" --dump-tree 59:"$work/closed.json" \
  2>"$work/next.err"
name=$(basename "$report")
for want in 'UNEXPECTED STOP' 'The game stopped unexpectedly last time.' "Its report: $name"; do
  grep -qF "$want" "$work/next.json" || { echo "crash: the menu's notice lacks $want"; fail=1; }
done
grep -qF "$name" "$work/closed.json" && { echo "crash: the notice stayed after its OK"; fail=1; }
grep -q "the game stopped on a fault last time; what it was doing is in $report" "$work/next.err" ||
  { echo "crash: the next start did not tell where the report is"; cat "$work/next.err"; fail=1; }
grep -qiE 'damaged|moved aside|backup' "$work/next.err" && { echo "crash: a store was damaged"; cat "$work/next.err"; fail=1; }
run --frames 40 --dump-tree 30:"$work/third.json" 2>"$work/third.err"
grep -q "stopped on a fault" "$work/third.err" && { echo "crash: the report was told twice"; fail=1; }
grep -qF "UNEXPECTED STOP" "$work/third.json" && { echo "crash: the menu showed the notice twice"; fail=1; }
[ -f "$report" ] || { echo "crash: the report went away once told"; fail=1; }
exit $fail
