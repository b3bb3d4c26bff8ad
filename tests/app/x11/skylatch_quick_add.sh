#!/usr/bin/env bash
# Quick Add driven with xdotool under Xvfb with openbox: two lines and
# Return make one note; Alt+Return twice makes two notes and keeps the
# panel open; Escape makes none; each time the test's own window has the
# keyboard focus again afterwards. A click on the panel's own header or
# hint row keeps the panel and its text, and a drag there moves it by
# exactly the pointer's way, in coarse and fine steps alike.
#   skylatch_quick_add.sh path/to/skylatch [folder for screenshots]
set -u
binary=$1
shots=${2:-}
. "$(dirname "$0")/../../support/script_helpers.sh"

start_openbox
tour_seen
write_notes '{"text": "Existing"}'

"$binary" 2>"$work/stderr" &
app=$!
wait_windows "$app" -ge 1 || fail "Skylatch did not start"

# The window the user was typing in.
xmessage -geometry 300x100+200+700 "test window" &
wait_for 10 sh -c "xdotool search --onlyvisible --name '^xmessage$' >/dev/null" || fail "no test window"
mine=$(xdotool search --onlyvisible --name '^xmessage$' | head -1)
xdotool windowactivate --sync "$mine"
wait_for 10 sh -c "[ \$(xdotool getactivewindow) -eq $mine ]" || fail "test window not active"

notes_holding() { grep -o "\"id\"" "$data/notes.json" 2>/dev/null | wc -l; }
panel() { xdotool search --all --onlyvisible --pid "$app" --name '^Quick Add$' 2>/dev/null | head -1; }
focus_back() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$mine" ]; }
open_quick_add() {
  xdotool key ctrl+alt+a
  if ! wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name '^Quick Add$' >/dev/null"; then
    for w in $(visible_windows "$app"); do echo "window $w: $(xdotool getwindowname "$w")"; done
    echo "active: $(xdotool getactivewindow)"
    cat "$work/stderr"
    fail "Ctrl+Alt+A did not open Quick Add"
  fi
  local p; p=$(panel)
  wait_for 10 sh -c "[ \$(xdotool getactivewindow) -eq $p ]" || fail "Quick Add did not take the keyboard"
}
panel_gone() { [ -z "$(panel)" ]; }
wait_for 10 sh -c "grep -q Existing '$data/notes.json' 2>/dev/null" || true
start_count=$(notes_holding)

# Two lines, Return: one note holding both.
open_quick_add
xdotool type --delay 20 "first line"
xdotool key shift+Return
xdotool type --delay 20 "second line"
[ -n "$shots" ] && import -window root "$shots/quick-add-typing.png"
xdotool key Return
wait_for 10 panel_gone || fail "Return did not close Quick Add"
wait_for 10 sh -c "[ \$(grep -o '\"id\"' '$data/notes.json' | wc -l) -eq $((start_count + 1)) ]" \
  || fail "Return did not save one note"
grep -q 'first line\\nsecond line' "$data/notes.json" || fail "the note does not hold both lines"
wait_for 10 focus_back || fail "the test window did not get the keyboard back after Return"
echo "two lines and Return made one note; focus returned"

# Alt+Return twice: two notes, the panel stays open.
open_quick_add
xdotool type --delay 20 "alpha"
xdotool key alt+Return
xdotool type --delay 20 "beta"
xdotool key alt+Return
wait_for 10 sh -c "[ \$(grep -o '\"id\"' '$data/notes.json' | wc -l) -eq $((start_count + 3)) ]" \
  || fail "Alt+Return twice did not save two notes"
[ -n "$(panel)" ] || fail "Alt+Return closed the panel"
[ -n "$shots" ] && import -window root "$shots/quick-add-saved.png"
grep -q '"alpha' "$data/notes.json" && grep -q '"beta' "$data/notes.json" || fail "notes lost their text"
echo "Alt+Return twice made two notes and kept the panel"

# Escape: nothing saved, focus back.
xdotool type --delay 20 "gamma"
xdotool key Escape
wait_for 10 panel_gone || fail "Escape did not close Quick Add"
wait_for 10 focus_back || fail "the test window did not get the keyboard back after Escape"
open_quick_add
xdotool type --delay 20 "delta"
xdotool key Escape
wait_for 10 panel_gone || fail "Escape did not close Quick Add"
wait_for 10 focus_back || fail "the test window did not get the keyboard back after Escape"
# Clicks and drags on the panel's own background.
# X and Y: where the panel is on the screen; H: its height.
origin() {
  local info; info=$(xwininfo -id "$1")
  X=$(echo "$info" | awk '/Absolute upper-left X/ {print $NF}')
  Y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $NF}')
  H=$(echo "$info" | awk '/Height:/ {print $NF}')
}
at() { origin "$1"; [ "$X" -eq "$2" ] && [ "$Y" -eq "$3" ]; }
still_open() { [ -n "$(panel)" ] && [ "$(xdotool getactivewindow)" = "$1" ]; }
open_quick_add
xdotool type --delay 20 "keep me"
p=$(panel)
origin "$p"
# A press and release on the header, then on the hint row.
xdotool mousemove $((X + 300)) $((Y + 22)) click 1
xdotool mousemove $((X + 60)) $((Y + H - 18)) click 1
xdotool type --delay 20 " too"
wait_for 10 still_open "$p" || fail "a click on the panel's background closed it"
# A drag on the header: a coarse step, a pause, another, then ten fine ones.
x0=$X y0=$Y
xdotool mousemove $((X + 300)) $((Y + 22)) mousedown 1 mousemove_relative 30 0 sleep 0.6 \
  mousemove_relative 30 0 $(for _ in $(seq 10); do printf 'mousemove_relative 5 4 '; done)
wait_for 10 at "$p" $((x0 + 110)) $((y0 + 40)) \
  || { xdotool mouseup 1; origin "$p"; fail "the drag left the panel at $((X - x0)) $((Y - y0)), not 110 40"; }
xdotool mouseup 1
# Moves after the release leave it where it is.
xdotool mousemove_relative 40 40
xdotool type --delay 20 " and me"
wait_for 10 still_open "$p" || fail "a drag on the panel's background closed it"
at "$p" $((x0 + 110)) $((y0 + 40)) || fail "the panel moved after the release"
[ -n "$shots" ] && import -window root "$shots/quick-add-moved.png"
xdotool key Return
wait_for 10 panel_gone || fail "Return did not close Quick Add after the drag"
wait_for 10 sh -c "grep -q 'keep me too and me' '$data/notes.json'" \
  || fail "the note lost the text typed around the clicks and the drag"
echo "clicks kept the panel and its text; a drag moved it exactly"

kill -TERM "$app"; wait "$app"
grep -q 'gamma\|delta' "$data/notes.json" && fail "Escape saved a note"
[ "$(notes_holding)" -eq $((start_count + 4)) ] || fail "Escape changed the notes"
echo "Escape made no note; focus returned"
