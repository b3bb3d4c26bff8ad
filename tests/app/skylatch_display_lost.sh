#!/usr/bin/env bash
# Types into a note and ends the X server before the half-second save:
# the program still saves what was typed, and says why it ends.
#   skylatch_display_lost.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

tour_seen
write_notes '{"frame": [[100, 500], [300, 240]]}'
start_xvfb
start_openbox

"$binary" 2>"$work/stderr" &
app=$!
wait_windows "$app" -ge 1 || fail "the note never showed"
win=$(xdotool search --onlyvisible --pid "$app" | head -n1)
# Click into the text, then wait until the caret is drawn.
xdotool mousemove --window "$win" 150 140 click 1
before=$(import -silent -window "$win" rgba:- | md5sum)
xdotool type --delay 30 "typed before the display went away"
# The text is in the note once it is drawn; end the display at once.
for _ in $(seq 200); do
  [ "$(import -silent -window "$win" rgba:- 2>/dev/null | md5sum)" != "$before" ] && break
  sleep 0.02
done
kill -KILL "$xserver"; wait "$xserver" 2>/dev/null; xserver=

for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end without its display"
wait "$app"; app=
grep -q 'connection to the display was lost' "$work/stderr" || { cat "$work/stderr" >&2; fail "no line on standard error"; }
grep -q 'typed before the display went away' "$data/notes.json" || { cat "$data/notes.json" >&2; fail "the typing was lost"; }
echo "the typing was saved when the display went away"
