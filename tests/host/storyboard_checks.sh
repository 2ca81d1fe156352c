#!/bin/sh
# The storyboard on a small scene (talk, a veil, a step that passes at once, the lock, a choice
# and its branch) in a pack made of the fixture's scripts and the demo pack's pictures, fonts and
# sounds: the title card, one cell a step with its file, row and kind (marked when it passes by
# itself), either option of the choice or both on one sheet, a misspelt scene refused with exit
# code 2 and a message naming it, and a story stopped by a choice whose branches are missing,
# said once with the cause.
set -u
program="$1"
scripts="$2"
demo="$3"
# Beside the demo pack, so that its files can be linked in: the game follows no symbolic link
# out of a pack, hence hard links (or copies where the file system has none).
work=$(mktemp -d "$demo/../storyboard-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/pack"
cp -r "$scripts/data" "$work/pack/data"
for part in res fonts sounds; do
  cp -rl "$demo/$part" "$work/pack/$part" 2>/dev/null || cp -r "$demo/$part" "$work/pack/$part"
done

expect_cells() {  # choice, then the expected captions
  choose="$1"; shift
  "$program" --content "$work/pack" --storyboard Q --choose "$choose" --out "$work/q$choose.png" \
    > "$work/out" 2> "$work/err"
  code=$?
  [ $code -eq 0 ] || fail "--choose $choose: exit code $code ($(cat "$work/err"))"
  [ -s "$work/q$choose.png" ] || fail "--choose $choose: no sheet written"
  ! grep -q -E 'not found|cannot open' "$work/err" || fail "--choose $choose: $(cat "$work/err")"
  i=0
  for caption in "$@"; do
    i=$((i + 1))
    grep -q -x -F "cell $i: $caption" "$work/out" \
      || fail "--choose $choose: cell $i is not \"$caption\" in: $(grep '^cell' "$work/out")"
  done
  cells=$(grep -c '^cell ' "$work/out")
  [ "$cells" -eq $i ] || fail "--choose $choose: $cells cells, not $i: $(grep '^cell' "$work/out")"
  grep -q -F "storyboard: $i cells on $work/q$choose.png" "$work/out" \
    || fail "--choose $choose: no closing line in: $(tail -1 "$work/out")"
}

expect_cells 1 "Q章.csv: title card" "Q章.csv row 1: Talk" "Q章.csv row 2: MaskNarrationOrange" \
  "Q章.csv row 3: CloseMask (passes by itself)" "Q章.csv row 4: Talk (lock)" "Q章.csv row 5: Talk" \
  "Q章.csv row 6: Choice" "QA章.csv row 1: Talk" "QA章.csv row 2: Talk" "end of chapter"
expect_cells 2 "Q章.csv: title card" "Q章.csv row 1: Talk" "Q章.csv row 2: MaskNarrationOrange" \
  "Q章.csv row 3: CloseMask (passes by itself)" "Q章.csv row 4: Talk (lock)" "Q章.csv row 5: Talk" \
  "Q章.csv row 6: Choice" "QB章.csv row 1: Talk" "end of chapter"
# Both options on one sheet: the second pass is pictured from the choice on.
expect_cells both "Q章.csv: title card" "Q章.csv row 1: Talk" \
  "Q章.csv row 2: MaskNarrationOrange" "Q章.csv row 3: CloseMask (passes by itself)" \
  "Q章.csv row 4: Talk (lock)" "Q章.csv row 5: Talk" "Q章.csv row 6: Choice → option 1" \
  "QA章.csv row 1: Talk [option 1]" "QA章.csv row 2: Talk [option 1]" "end of chapter [option 1]" \
  "Q章.csv row 6: Choice → option 2" "QB章.csv row 1: Talk [option 2]" "end of chapter [option 2]"

"$program" --content "$work/pack" --storyboard Qx --out "$work/x.png" > /dev/null 2> "$work/err"
code=$?
[ $code -eq 2 ] || fail "misspelt scene: exit code $code, not 2"
grep -q -F 'no scene "Qx"' "$work/err" || fail "misspelt scene: $(cat "$work/err")"
grep -q -F 'Q, QA, QB, R' "$work/err" || fail "misspelt scene: the pack's scenes not listed: $(cat "$work/err")"
[ ! -e "$work/x.png" ] || fail "misspelt scene: a sheet was written"

# A choice naming branches the pack lacks stops the story: exit code 1, naming file and row.
"$program" --content "$work/pack" --storyboard R --out "$work/r.png" > "$work/out" 2> "$work/err"
code=$?
[ $code -eq 1 ] || fail "missing branch: exit code $code, not 1"
grep -q -F 'the story stops at R章.csv row 2: Choice: its branch "RX" (no data/RX章.csv with steps)' \
  "$work/err" || fail "missing branch: $(cat "$work/err")"
[ "$(grep -c 'names no playable' "$work/err")" -eq 1 ] \
  || fail "missing branch: not said once: $(cat "$work/err")"
grep -q -x -F 'cell 2: R章.csv row 1: Talk' "$work/out" || fail "missing branch: $(cat "$work/out")"

"$program" --storyboard Q > /dev/null 2>&1
[ $? -eq 2 ] || fail "--storyboard without --out: exit code is not 2"
"$program" --storyboard Q --choose 3 --out "$work/y.png" > /dev/null 2>&1
[ $? -eq 2 ] || fail "--choose 3: exit code is not 2"
echo "storyboard checks passed"
