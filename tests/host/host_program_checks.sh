#!/bin/sh
# Runs the host program on small scenarios: a malformed line is exit code 2 naming the line, bad
# options are exit code 2, a good scenario runs headless and prints the tree dump.
set -u
program="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'wait 0.1\n# a comment\njump 3\n' > "$work/bad.txt"
"$program" --headless --scenario "$work/bad.txt" > "$work/out" 2> "$work/err"
[ $? -eq 2 ] || fail "malformed scenario: exit code is not 2"
grep -q 'bad.txt: line 3: unknown step "jump"' "$work/err" || fail "malformed scenario: $(cat "$work/err")"

"$program" --size 12 > /dev/null 2>&1
[ $? -eq 2 ] || fail "bad --size: exit code is not 2"
"$program" --headless --scenario "$work/missing.txt" > /dev/null 2>&1
[ $? -eq 2 ] || fail "missing scenario: exit code is not 2"

printf 'wait 0.5\ntap 375 667\ntree\nquit\nbogus line after quit is still checked\n' > "$work/late.txt"
"$program" --headless --scenario "$work/late.txt" > /dev/null 2>&1
[ $? -eq 2 ] || fail "a malformed line after quit must still be refused"

printf 'wait 0.5\ntap 375 667\ntree\nquit\n' > "$work/good.txt"
"$program" --headless --data-dir "$work/data" --scenario "$work/good.txt" > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "good scenario: exit code $? ($(cat "$work/err"))"
grep -q '^[A-Za-z_]* tag=-1 z=0 pos=(0,0) size=(750,1334) visible=1 opacity=255' "$work/out" \
  || fail "good scenario: no tree dump in: $(head -3 "$work/out")"

# --scene and --step open the story player first, at the row asked for (a talk step's text is in
# the dump), on a store of its own; the next key reads on to the next row. A scene or step the
# pack lacks is refused with exit code 2, naming the pack's scenes or the scene's rows.
printf 'wait 2\ntree\nkey Space\nkey Space\nwait 1\ntree\nquit\n' > "$work/scene.txt"
HOLLOWBRIGHT_DATA_DIR="$work/player" "$program" --headless --scene 2 --step 3 \
  --scenario "$work/scene.txt" > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "--scene: exit code $? ($(cat "$work/err"))"
! grep -q 'Layer_Caution' "$work/out" || fail "--scene: the caution notice came first"
grep -q '七不思議の一つだね' "$work/out" || fail "--scene 2 --step 3: row 3 not shown"
grep -q 'くだらない噂を広めないで' "$work/out" || fail "--scene: Space did not read on to row 4"
[ ! -e "$work/player" ] || fail "--scene wrote into the player's data folder"
"$program" --headless --scene 2X > /dev/null 2> "$work/err"
[ $? -eq 2 ] || fail "--scene 2X: exit code is not 2"
grep -q 'no scene "2X".*its scenes: 0, 1, 10, 2, 2A' "$work/err" || fail "--scene 2X: $(cat "$work/err")"
"$program" --headless --scene 2 --step 8 > /dev/null 2> "$work/err"
[ $? -eq 2 ] || fail "--step 8: exit code is not 2"
grep -q 'scene 2 has 7 steps (rows 1 to 7)' "$work/err" || fail "--step 8: $(cat "$work/err")"

# A store that cannot be written the whole run (a folder where its journal goes): what the run
# set is tried once more at exit and counted in one line, and the run still ends well.
mkdir -p "$work/stuck/store.sqlite3-wal"
printf 'wait 6\ntap 565 400\nwait 1.2\nquit\n' > "$work/start.txt"
"$program" --headless --data-dir "$work/stuck" --scenario "$work/start.txt" > "$work/out" 2> "$work/err"
[ $? -eq 0 ] || fail "unwritable store: exit code is not 0 ($(cat "$work/err"))"
[ "$(grep -c 'setting(s) could not be saved before closing' "$work/err")" -eq 1 ] \
  || fail "unwritable store: no single line counting what was not saved in: $(cat "$work/err")"

"$program" --help | grep -q -- '--scenario FILE' || fail "--help does not document --scenario"
echo "host program checks passed"
