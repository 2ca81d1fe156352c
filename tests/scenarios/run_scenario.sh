#!/bin/sh
# Plays a scenario through the real program, headless, on a store of its own, and checks the run:
# exit code 0, the tree printed shows the given screen and node, the screenshot was written.
# Usage: run_scenario.sh PROGRAM SCENARIO SHOT SCREEN NODE_PATTERN
set -u
program="$1" scenario="$2" shot="$3" screen="$4" node="$5"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$shot"
"$program" --headless --data-dir "$work/data" --scenario "$scenario" > "$work/out" 2> "$work/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code: $(cat "$work/err")"
grep -q "^  $screen tag=-1 z=" "$work/out" || fail "no $screen on the root scene in: $(cat "$work/out")"
grep -q -- "$node" "$work/out" || fail "no node matching '$node' in: $(cat "$work/out")"
[ -s "$shot" ] || fail "no screenshot $shot"
echo "scenario $(basename "$scenario") passed"
