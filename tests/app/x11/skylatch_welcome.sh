#!/usr/bin/env bash
# The welcome tour in the real program: a first start with an empty data
# folder shows the welcome note and the tour (centred, above, on every
# workspace, "hasSeenWelcome" written, a close button and no resize,
# minimise or maximise asked of the window manager); a tap on its background leaves it
# where it is and a drag moves it by exactly the pointer's way; Return
# walks it; its switches write
# the settings file and the autostart entry; a second start shows no tour.
#   skylatch_welcome.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../../support/script_helpers.sh"
fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && cat "$work/stderr" >&2; exit 1; }

start_openbox
ini=$XDG_CONFIG_HOME/Skylatch/Skylatch.ini
entry=$XDG_CONFIG_HOME/autostart/skylatch.desktop

# Viewable windows of the program; the tour is the one of 580 x 560.
viewable() { visible_windows "$app"; }
tour_window() {
  local w
  for w in $(viewable); do
    xwininfo -id "$w" | grep -q 'Width: 580' && xwininfo -id "$w" | grep -q 'Height: 560' && echo "$w"
  done
}
# X and Y: where the tour's content is on the screen.
origin() {
  X=$(xwininfo -id "$tour" | awk '/Absolute upper-left X/ {print $NF}')
  Y=$(xwininfo -id "$tour" | awk '/Absolute upper-left Y/ {print $NF}')
}
# Clicks at (x, y) of the tour's content until `check` holds (the page may
# still be sliding in).
click_until() {
  local x=$1 y=$2 check=$3
  for _ in $(seq 40); do
    origin
    xdotool mousemove $((X + x)) $((Y + y)) click 1
    for _ in $(seq 5); do eval "$check" && return 0; sleep 0.05; done
  done
  return 1
}

"$binary" 2>"$work/stderr" &
app=$!
tour=
for _ in $(seq 300); do
  tour=$(tour_window)
  [ -n "$tour" ] && [ "$(viewable | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ -n "$tour" ] || fail "the first start showed no tour"
[ "$(viewable | wc -l)" -eq 2 ] || fail "expected the welcome note and the tour, saw $(viewable | wc -l) windows"
echo "first start: the welcome note and the tour"
grep -q '^hasSeenWelcome=true' "$ini" || fail "hasSeenWelcome not written when the tour showed"
for _ in $(seq 50); do
  xprop -id "$tour" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && break; sleep 0.1
done
xprop -id "$tour" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the tour is not above other windows"
xprop -id "$tour" _NET_WM_DESKTOP | grep -q '4294967295' || fail "the tour is not on every workspace"
origin
[ $((X + 290 - 800)) -ge -20 ] && [ $((X + 290 - 800)) -le 20 ] || fail "the tour is not centred across (x=$X)"
echo "the tour is centred, above and on every workspace"

# Move and close only: the Motif hints ask for close and neither resize
# (0x2), minimise (0x8) nor maximise (0x10), and for no resize handles
# (decoration 0x4); openbox then offers no maximise or resize (it draws its
# own buttons whatever the hints say).
mwm=$(xprop -id "$tour" _MOTIF_WM_HINTS | sed 's/.*= //')
functions=$(echo "$mwm" | cut -d, -f2)
decorations=$(echo "$mwm" | cut -d, -f3)
[ $((functions & 0x20)) -ne 0 ] || fail "the tour asks for no close function: $mwm"
[ $((functions & 0x1a)) -eq 0 ] || fail "the tour asks for resize, minimise or maximise: $mwm"
[ $((decorations & 0x4)) -eq 0 ] || fail "the tour asks for resize handles: $mwm"
xprop -id "$tour" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE || fail "the tour cannot be closed"
xprop -id "$tour" _NET_WM_ALLOWED_ACTIONS | grep -q '_NET_WM_ACTION_MAXIMIZE\|_NET_WM_ACTION_RESIZE' \
  && fail "the tour can be maximised or resized: $(xprop -id "$tour" _NET_WM_ALLOWED_ACTIONS)"
echo "the tour asks for close alone"

# A tap on the footer's background, then the pointer moves on with no
# button held: the tour stays. A drag in coarse and fine steps then moves
# it by the drag's own way alone.
at() { origin; [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]; }
origin
x0=$X y0=$Y
xdotool mousemove $((X + 200)) $((Y + 530)) mousedown 1 mouseup 1
# Less than the drag distance: an X server may report the release where the
# pointer went next, and Qt then tells of a short drag first.
xdotool mousemove_relative 6 0
xdotool mousedown 1 mousemove_relative 30 0 sleep 0.6 mousemove_relative 30 0 \
  $(for _ in $(seq 10); do printf 'mousemove_relative 5 -3 '; done)
wait_for 10 at $((x0 + 110)) $((y0 - 30)) \
  || { xdotool mouseup 1; origin; fail "the drag left the tour at $((X - x0)) $((Y - y0)), not 110 -30"; }
xdotool mouseup 1
xdotool mousemove_relative 40 40
# Back by the same way, so the clicks below find the switches.
xdotool mousemove $((x0 + 310)) $((y0 + 500)) mousedown 1 mousemove_relative -- -60 15 \
  mousemove_relative -- -50 15
wait_for 10 at "$x0" "$y0" || { xdotool mouseup 1; origin; fail "the drag back left the tour at $((X - x0)) $((Y - y0))"; }
xdotool mouseup 1
echo "a tap left the tour in place; drags moved it exactly"

xdotool windowactivate --sync "$tour" 2>/dev/null
for _ in 1 2 3 4 5; do xdotool key Return; done
# Page 5: "Fade notes when idle" and "Open at Login".
click_until 476 206 'grep -q "^fadeWhenIdle=false" "$ini"' || fail "the fade switch did not write the settings file"
click_until 476 118 '[ -f "$entry" ]' || fail "the Open at Login switch wrote no autostart entry"
grep -q "^Exec=\"$(realpath "$binary")\"" "$entry" || grep -q "^Exec=\"$binary\"" "$entry" \
  || fail "the autostart entry starts something else: $(grep Exec "$entry")"
click_until 476 118 '[ ! -e "$entry" ]' || fail "turning Open at Login off left the autostart entry"
click_until 476 206 'grep -q "^fadeWhenIdle=true" "$ini"' || fail "the fade switch did not turn back on"
echo "the switches wrote the settings file and the autostart entry"

xdotool key Return
for _ in $(seq 50); do [ -z "$(tour_window)" ] && break; sleep 0.1; done
[ -z "$(tour_window)" ] || fail "Start Writing did not close the tour"
echo "Return on the last page closed the tour"

kill -TERM "$app"; wait "$app"; app=

"$binary" 2>"$work/stderr" &
app=$!
for _ in $(seq 300); do [ "$(viewable | wc -l)" -ge 1 ] && break; sleep 0.1; done
[ "$(viewable | wc -l)" -ge 1 ] || fail "the second start showed no note"
# The tour would show in the same pass as the notes: watch a while anyway.
for _ in $(seq 10); do
  [ -z "$(tour_window)" ] || fail "the second start showed the tour again"
  sleep 0.1
done
echo "second start: no tour"
