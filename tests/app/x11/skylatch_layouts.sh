#!/usr/bin/env bash
# The three layouts in the real program under Xvfb (1600 x 1000) with
# openbox and seven notes, chosen with Ctrl+Alt+2, 3 and 1: the stack
# cascades from the top right corner, the grid fills five columns of
# 260-pt cells from the top left (a collapsed note at the top of its cell),
# and free puts every note back where it was, also after the notes were
# hidden and shown again.
#   skylatch_layouts.sh path/to/skylatch [folder for screenshots]
set -u
binary=$1
shots=${2:-}
. "$(dirname "$0")/../../support/script_helpers.sh"
tour_seen
mkdir -p "$data"

start_openbox
# Frames are stored y-up from the bottom of the 1000-pt screen.
{
  echo '{ "notes" : ['
  frames=("80 620 260 220" "420 560 300 200" "760 830 260 30" "1100 600 280 240"
    "120 200 260 220" "480 150 320 260" "900 120 260 220")
  for i in 0 1 2 3 4 5 6; do
    read -r x y w h <<<"${frames[$i]}"
    collapsed=false; [ $i -eq 2 ] && collapsed=true
    [ $i -gt 0 ] && echo ','
    printf '{ "colorIndex" : %d, "frame" : [ [ %d, %d ], [ %d, %d ] ], ' $((i % 6)) "$x" "$y" "$w" "$h"
    printf '"id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D0%d", "isCollapsed" : %s, ' $((i + 1)) $collapsed
    printf '"isPinned" : true, "text" : "Note %d" }\n' $((i + 1))
  done
  echo '], "version" : 2 }'
} >"$data/notes.json"

"$binary" 2>"$work/stderr" &
app=$!

# "x y w h" of the note window titled $1 (top-left coordinates).
geometry_of() {
  local w
  w=$(xdotool search --all --onlyvisible --pid "$app" --name "^$1\$" 2>/dev/null | head -1)
  [ -n "$w" ] || return 1
  xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Every note at its expected "x y w h"; the table is in $expected[].
all_placed() {
  local i
  for i in 0 1 2 3 4 5 6; do
    [ "$(geometry_of "Note $((i + 1))")" = "${expected[$i]}" ] || return 1
  done
}
show_mismatch() {
  local i
  for i in 0 1 2 3 4 5 6; do
    echo "Note $((i + 1)): at $(geometry_of "Note $((i + 1))"), expected ${expected[$i]}"
  done
}
sizes=()
expected=()
for i in 0 1 2 3 4 5 6; do
  read -r x y w h <<<"${frames[$i]}"
  [ $i -eq 2 ] && h=30
  sizes+=("$w $h")
  expected+=("$x $((1000 - y - h)) $w $h")
done
wait_for 30 all_placed || {
  show_mismatch
  xdotool search --all --pid "$app" 2>/dev/null | while read -r w; do
    echo "window $w '$(xdotool getwindowname "$w" 2>/dev/null)': $(xwininfo -id "$w" | grep 'Map State')"
  done
  fail "notes not at their saved frames: $(cat "$work/stderr")"
}
free_frames=("${expected[@]}")

# Hidden and shown again, every note is framed anew by the window manager.
# The program must still know where each one is: the stack below keeps the
# frames it leaves, and free puts the notes back there.
none_shown() {
  [ "$(xdotool search --all --onlyvisible --pid "$app" --name '^Note [1-7]$' 2>/dev/null | wc -l)" -eq 0 ]
}
for _ in 1 2 3 4 5; do
  xdotool key ctrl+alt+h
  wait_for 10 none_shown || fail "Ctrl+Alt+H did not hide the notes"
  xdotool key ctrl+alt+h
  wait_for 10 all_placed || { show_mismatch; fail "notes not back at their frames when shown again"; }
done

# Stack: the top right corner 32 pt in, each next one 28 pt left and down.
expected=()
for i in 0 1 2 3 4 5 6; do
  read -r w h <<<"${sizes[$i]}"
  expected+=("$((1600 - 32 - 28 * i - w)) $((32 + 28 * i)) $w $h")
done
xdotool key ctrl+alt+2
wait_for 10 all_placed || { show_mismatch; fail "stack layout"; }
echo "stack placed"
[ -n "$shots" ] && import -window root "$shots/layout-stack.png"

# Grid: (1600 - 32) / 276 gives 5 columns; 2 rows of min(240, 468) pt.
expected=()
for i in 0 1 2 3 4 5 6; do
  h=240; [ $i -eq 2 ] && h=30
  expected+=("$((24 + 276 * (i % 5))) $((24 + 256 * (i / 5))) 260 $h")
done
xdotool key ctrl+alt+3
wait_for 10 all_placed || { show_mismatch; fail "grid layout"; }
echo "grid placed"
[ -n "$shots" ] && import -window root "$shots/layout-grid.png"

# Free again: every note back where it was before the stack.
expected=("${free_frames[@]}")
xdotool key ctrl+alt+1
wait_for 10 all_placed || { show_mismatch; fail "free layout did not restore the frames"; }
echo "free restored"
[ -n "$shots" ] && import -window root "$shots/layout-free.png"

# The layout is stored, and the notes file holds the frames restored.
wait_for 10 grep -q '^layout=free' "$XDG_CONFIG_HOME/Skylatch/Skylatch.ini" \
  || fail "layout not stored: $(cat "$XDG_CONFIG_HOME/Skylatch/Skylatch.ini")"
grep -q '^freeFrames=' "$XDG_CONFIG_HOME/Skylatch/Skylatch.ini" || fail "free frames not stored"
saved_frames_are_free() {
  python3 - "$data/notes.json" "${frames[@]}" <<'PY'
import json, sys
notes = json.load(open(sys.argv[1]))["notes"]
want = [[int(v) for v in f.split()] for f in sys.argv[2:]]
got = [[round(v) for v in n["frame"][0] + n["frame"][1]] for n in notes]
sys.exit(0 if got == want else 1)
PY
}
wait_for 10 saved_frames_are_free || fail "notes.json does not hold the restored frames: $(cat "$data/notes.json")"

kill -TERM "$app"
wait "$app"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "PASS"
