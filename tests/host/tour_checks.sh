#!/bin/sh
# The tour over the demo pack: it writes its sheet, reaches every screen it has a stop for (the
# phone's home screen too, shown only while the story passes from app to app), and leaves the
# player's store alone. The same tour over a copy of the pack whose tables and scripts were saved as a Windows spreadsheet
# saves them (a byte order mark, CR LF line ends) draws the same sheet, picture for picture.
set -u
program="$1" pack="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

HOLLOWBRIGHT_DATA_DIR="$work/player" "$program" --tour "$work/tour.png" > "$work/out" 2> "$work/err"
code=$?
[ $code -eq 0 ] || fail "exit code $code ($(cat "$work/err"))"
[ -s "$work/tour.png" ] || fail "no sheet written"
grep -q -F "screens on $work/tour.png" "$work/out" || fail "no closing line in: $(cat "$work/out")"
for stop in "Caution notice" "Controls guide" "Title screen" "Chapter title card" "Veil: narration" \
            "Talk step: name" "Talk step with silhouettes" "Pause menu" "End of chapter" \
            "Choice:" "Coloured veil" "Phone: chat" "Phone: chat list" "Phone: home screen" \
            "Phone: timeline" "Phone: web search" "Phone: passcode lock"; do
  ! grep -q -F "not reached: $stop" "$work/out" || fail "the tour did not reach \"$stop\""
done
[ ! -e "$work/player" ] || fail "the tour wrote into the player's data folder"

cp -r "$pack" "$work/windows"
for table in "$work"/windows/data/*.csv; do
  { printf '\357\273\277'; sed 's/$/\r/' "$table"; } > "$work/table" && mv "$work/table" "$table"
done
grep -q "$(printf '\r')" "$work/windows/data/0章.csv" || fail "the copy has no CR LF line ends"
"$program" --tour "$work/windows.png" --content "$work/windows" > "$work/out-windows" 2>&1 ||
  fail "the tour over CR LF tables failed: $(cat "$work/out-windows")"
cmp -s "$work/tour.png" "$work/windows.png" ||
  fail "the tour over CR LF tables differs from the tour over LF ones"
echo "tour checks passed"
