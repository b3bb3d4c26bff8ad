#!/usr/bin/env bash
# The window manager changes while notes are open: replaced by another
# (openbox --replace), then killed and started again, once with a note it
# had taken off the screen. Each time every note that should show is held
# and mapped by the new one, and a note bound to an application that is
# not in front stays hidden.
#   skylatch_wm_replaced.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

tour_seen
write_notes '{"text": "First note"}' \
  '{"frame": [[500, 500], [300, 200]], "isPinned": false, "text": "Second note"}' \
  '{"frame": [[900, 300], [260, 220]], "text": "Editor only",
    "linkedApp": {"bundleID": "test.editor.desktop", "name": "Test Editor"}}'
start_xvfb
start_openbox
"$binary" 2>"$work/stderr" &
app=$!

# expect_shown WHEN: within 30 s the window manager holds both plain notes,
# and no more.
expect_shown() {
  local shown _
  for _ in $(seq 300); do
    shown=$(managed_windows "$app")
    [ "$shown" -eq 2 ] && return 0
    sleep 0.1
  done
  cat "$work/stderr" >&2
  fail "$1: $shown notes managed and mapped, not 2"
}
expect_shown "at the start"

openbox --replace --sm-disable >/dev/null 2>&1 &
replacing=$!
# The replaced one lets go of its windows and ends.
wait_for 30 eval '! kill -0 "$wm" 2>/dev/null' || fail "openbox --replace did not end the other"
wait "$wm" 2>/dev/null
wm=$replacing
expect_shown "after openbox --replace"

kill -KILL "$wm"
wait "$wm" 2>/dev/null
expect_shown_again() { start_openbox; expect_shown "$1"; }
expect_shown_again "after a killed window manager was started again"

# Killed while it had a note off the screen: the note is left unmapped at
# the root with the WM_STATE the dead one wrote.
note=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1)
[ -n "$note" ] || fail "no note window found"
kill -KILL "$wm"
wait "$wm" 2>/dev/null
xdotool windowunmap --sync "$note"
xprop -id "$note" WM_STATE | grep -q 'window state: Normal' || fail "no WM_STATE left behind"
expect_shown_again "after a window manager that ended with a note unmapped"

kill -0 "$app" || fail "the program ended"
kill -TERM "$app"
wait "$app" || fail "exit status $? after SIGTERM"
echo "every note showed again after each change of window manager"
