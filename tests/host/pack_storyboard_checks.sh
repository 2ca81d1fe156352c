#!/bin/sh
# The storyboards of a story that is not the demo's (the English fixture pack): its prologue
# through the passcode lock with the pack's own code, and chapter 1 with either option of its
# choice, each branch rejoining the chapter at the row after the choice, every row in a cell.
set -u
program="$1"
pack="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect_cells() {  # scene, choice, then the expected captions
  scene="$1"; choose="$2"; shift 2
  "$program" --content "$pack" --storyboard "$scene" --choose "$choose" \
    --out "$work/board.png" > "$work/out" 2> "$work/err"
  code=$?
  [ $code -eq 0 ] || fail "$scene --choose $choose: exit code $code ($(cat "$work/err"))"
  [ -s "$work/board.png" ] || fail "$scene --choose $choose: no sheet written"
  ! grep -q -E 'not found|cannot open' "$work/err" || fail "$scene: $(cat "$work/err")"
  i=0
  for caption in "$@"; do
    i=$((i + 1))
    grep -q -x -F "cell $i: $caption" "$work/out" \
      || fail "$scene --choose $choose: cell $i is not \"$caption\" in: $(grep '^cell' "$work/out")"
  done
  cells=$(grep -c '^cell ' "$work/out")
  [ "$cells" -eq $i ] || fail "$scene --choose $choose: $cells cells, not $i"
}

expect_cells 0 1 "0章.csv: title card" "0章.csv row 1: MaskNarration" "0章.csv row 2: Talk (lock)" \
  "0章.csv row 3: Talk" "0章.csv row 4: Talk" "end of chapter"
expect_cells 1 1 "1章.csv: title card" "1章.csv row 1: MaskNarration" "1章.csv row 2: Talk" "1章.csv row 3: Choice" \
  "1a章.csv row 1: Talk" "1a章.csv row 2: Talk" "1章.csv row 4: Talk" "1章.csv row 5: Talk" \
  "end of chapter"
expect_cells 1 2 "1章.csv: title card" "1章.csv row 1: MaskNarration" "1章.csv row 2: Talk" "1章.csv row 3: Choice" \
  "1b章.csv row 1: Talk" "1章.csv row 4: Talk" "1章.csv row 5: Talk" "end of chapter"
echo "pack storyboards: ok"
