#!/usr/bin/env bash
# Watching in the real program under Xvfb with openbox, a private session
# bus and a private bus standing in for the system bus:
# - a note bound to a desktop-file id shows only while a window of that
#   application is active; activating a note of our own changes nothing;
#   showing all notes again shows the bound note only for its application;
# - the screen saver turning on, the session's Lock, PrepareForSleep and the
#   session turning inactive each lock an unlocked note again;
# - after a display change a note moved meanwhile goes back to its frame;
# - "Open at Login" in the tray menu writes and removes the autostart file.
#   skylatch_watching.sh path/to/skylatch path/to/session_events_stand_in
# SKYLATCH_PAM_PRELOAD and SKYLATCH_PAM_SERVICE_DIR: pam_wrapper and its
# service folder, so the unlock asks pam_matrix.
set -u
binary=$1
stand_in=$2
. "$(dirname "$0")/../../support/script_helpers.sh"
tour_seen
mkdir -p "$data"

start_openbox
start_trayer

# The system bus of this test.
dbus-daemon --session --nofork --print-address=3 3>"$work/system-bus" &
wait_for 10 test -s "$work/system-bus" || fail "no private system bus"
export DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$work/system-bus")

mkfifo "$work/commands"
"$stand_in" <"$work/commands" >"$work/stand-in.log" 2>&1 &
exec 7>"$work/commands"
wait_for 10 grep -q '^ready$' "$work/stand-in.log" || fail "stand-in did not start: $(cat "$work/stand-in.log")"

# Two applications of our own, known by their desktop files only.
export XDG_DATA_DIRS=$work/share
mkdir -p "$XDG_DATA_DIRS/applications"
for app_id in test.editor test.other; do
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=xmessage\nStartupWMClass=%s\n' \
    "$app_id" "${app_id/./}" >"$XDG_DATA_DIRS/applications/$app_id.desktop"
done
# Installed, our own windows have a desktop file too.
cp "$(dirname "$0")/../../../src/app/install/skylatch.desktop" "$XDG_DATA_DIRS/applications/"

printf '[General]\nhasSeenWelcome=true\npamService=skylatch-test\n' \
  >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
printf '%s:correct horse:skylatch-test\n' "$(id -un)" >"$work/passdb"
# Bound comes first: showing all notes orders it before Free.
cat >"$data/notes.json" <<'JSON'
{ "notes" : [
  { "colorIndex" : 1, "frame" : [ [ 100, 600 ], [ 260, 220 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01",
    "isCollapsed" : false, "isPinned" : true, "text" : "Bound",
    "linkedApp" : { "bundleID" : "test.editor.desktop", "name" : "Test Editor" } },
  { "colorIndex" : 2, "frame" : [ [ 400, 600 ], [ 260, 220 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D02",
    "isCollapsed" : false, "isPinned" : true, "text" : "Free" },
  { "colorIndex" : 3, "frame" : [ [ 700, 600 ], [ 300, 260 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D03",
    "isCollapsed" : false, "isPinned" : true, "isLocked" : true, "text" : "Secret plans" }
], "version" : 2 }
JSON

xmessage -name testeditor -geometry 300x80+900+800 "editor" &
xmessage -name testother -geometry 300x80+1250+800 "other" &
wait_for 10 sh -c "xdotool search --onlyvisible --classname '^testeditor$' >/dev/null" || fail "no editor window"
wait_for 10 sh -c "xdotool search --onlyvisible --classname '^testother$' >/dev/null" || fail "no other window"
editor=$(xdotool search --onlyvisible --classname '^testeditor$' | head -1)
other=$(xdotool search --onlyvisible --classname '^testother$' | head -1)
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
activate() {
  xdotool windowactivate "$1" 2>/dev/null
  wait_for 10 active_is "$1" || fail "window $1 did not become active"
}
activate "$other"

SKYLATCH_PAM_PRELOAD=${SKYLATCH_PAM_PRELOAD:?} SKYLATCH_PAM_SERVICE_DIR=${SKYLATCH_PAM_SERVICE_DIR:?}
LD_PRELOAD=$SKYLATCH_PAM_PRELOAD PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR=$SKYLATCH_PAM_SERVICE_DIR \
  PAM_MATRIX_PASSWD=$work/passdb "$binary" 2>"$work/stderr" &
app=$!

# The mapped window of Skylatch named $1.
note() {
  local w
  for w in $(visible_windows "$app"); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
  done
  return 1
}
shown() { note "$1" >/dev/null; }
hidden() { ! shown "$1"; }
list_windows() {
  local w
  for w in $(visible_windows "$app"); do echo "  window $w: '$(xdotool getwindowname "$w")'"; done
}
wait_for 30 shown Free || fail "Skylatch did not show its notes: $(cat "$work/stderr")"
wait_for 10 shown "Locked Note" || fail "the locked note is not shown locked"
# The front application at launch is the other one: the bound note waits.
hidden Bound || fail "bound note shown while another application is in front"

# --- following the application in front
activate "$editor"
wait_for 10 shown Bound || fail "bound note did not show with its application in front"
activate "$other"
wait_for 10 hidden Bound || fail "bound note stayed with another application in front"
activate "$editor"
wait_for 10 shown Bound || fail "bound note did not come back with its application"
echo "bound note follows its application"

# A note of our own in front changes nothing: after hiding and showing all,
# the bound note is there again, as its application is still the last one.
free=$(note Free)
activate "$free"
xdotool key ctrl+alt+h
both_hidden() { hidden Bound && hidden Free; }
wait_for 10 both_hidden || { list_windows; fail "Ctrl+Alt+H did not hide the notes"; }
xdotool key ctrl+alt+h
wait_for 10 shown Free || fail "Ctrl+Alt+H did not show the notes again"
wait_for 10 shown Bound || fail "activating our own note changed the application in front"
echo "our own window does not count as the application in front"

# While hidden, switching applications shows nothing; showing all then
# leaves the note of an application not in front hidden (Bound is shown
# before Free, so Free being there means Bound was decided).
xdotool key ctrl+alt+h
wait_for 10 hidden Free || fail "Ctrl+Alt+H did not hide the notes"
activate "$other"
activate "$editor"
activate "$other"
xdotool key ctrl+alt+h
wait_for 10 shown Free || fail "notes not shown again"
hidden Bound || fail "showing all notes showed a note bound to an application not in front"
echo "hidden notes stay hidden across switches; show all follows the front application"

# --- locking again on session events
wait_for 10 grep -q '^asked$' "$work/stand-in.log" || fail "Skylatch never asked logind for its session"
unlock() {
  local w dialog
  w=$(note "Locked Note") || fail "no locked note to unlock"
  # A double click on the cover away from its button asks for the password.
  xdotool mousemove --window "$w" 30 140 click --repeat 2 --delay 80 1
  wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name '^Password\$' >/dev/null" \
    || fail "no password dialog"
  dialog=$(xdotool search --all --onlyvisible --pid "$app" --name '^Password$' | head -1)
  xdotool windowactivate "$dialog" 2>/dev/null
  wait_for 10 active_is "$dialog" || fail "password dialog not active"
  xdotool type --delay 20 "correct horse"
  xdotool key Return
  wait_for 20 shown "Secret plans" || fail "the note did not unlock: $(cat "$work/stderr")"
}
for event in screensaver lock sleep inactive; do
  unlock
  echo "$event" >&7
  wait_for 10 grep -q "^sent $event\$" "$work/stand-in.log" || fail "stand-in did not send $event"
  wait_for 10 shown "Locked Note" || fail "$event did not lock the note again"
  echo "$event locks the note again"
done

# --- putting windows back after a display change (the screen saver's turn
# counts as one): whatever moved a note meanwhile, it is back at its saved
# frame 2.5 s after the change.
free=$(note Free)
position_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
saved=$(position_of "$free")
changes=$(grep -c '^sent screensaver$' "$work/stand-in.log")
echo screensaver >&7
wait_for 10 sh -c "[ \$(grep -c '^sent screensaver\$' '$work/stand-in.log') -gt $changes ]" \
  || fail "stand-in did not send the screen saver's change"
xdotool windowmove "$free" 1700 1100
back_in_place() { [ "$(position_of "$free")" = "$saved" ]; }
moved_away() { ! back_in_place; }
wait_for 10 moved_away || fail "could not move the note away"
wait_for 20 back_in_place || fail "the note is not back at its saved frame ($saved): at $(position_of "$free")"
echo "a display change puts the note back at its saved frame"

# --- Open at Login from the tray menu: Up five times from nothing is its row.
autostart=$XDG_CONFIG_HOME/autostart/skylatch.desktop
[ -e "$autostart" ] && fail "autostart file there before asking"
toggle_open_at_login
wait_for 10 test -f "$autostart" || fail "Open at Login wrote no autostart file"
grep -qx "Exec=\"$(realpath "$binary")\"" "$autostart" || fail "autostart file does not start this program: $(cat "$autostart")"
grep -q 'Hidden=true' "$autostart" && fail "autostart file is hidden"
echo "Open at Login wrote $autostart"
toggle_open_at_login
wait_for 10 sh -c "! test -e '$autostart'" || fail "Open at Login off left the autostart file"
echo "Open at Login off removed it"

exec 7>&-
kill -TERM "$app"
wait "$app"
status=$?
[ $status -eq 0 ] || fail "exit status $status"
echo "PASS"
