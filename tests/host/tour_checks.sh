#!/bin/sh
# The tour over the demo pack: it writes its sheet, reaches every screen the game has had from
# the start (the phone apps only as they are built), and leaves the player's store alone.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

HOLLOWBRIGHT_DATA_DIR="$work/player" "$program" --tour "$work/tour.png" > "$work/out" 2> "$work/err"
code=$?
[ $code -eq 0 ] || fail "exit code $code ($(cat "$work/err"))"
[ -s "$work/tour.png" ] || fail "no sheet written"
grep -q -F "screens on $work/tour.png" "$work/out" || fail "no closing line in: $(cat "$work/out")"
for stop in "Caution notice" "Title screen" "Chapter title card" "Veil: narration" \
            "Talk step: name" "Talk step with silhouettes" "Pause menu" "End of chapter" \
            "Choice:" "Coloured veil" "Phone: passcode lock"; do
  ! grep -q -F "not reached: $stop" "$work/out" || fail "the tour did not reach \"$stop\""
done
[ ! -e "$work/player" ] || fail "the tour wrote into the player's data folder"
echo "tour checks passed"
