#!/usr/bin/env bash
# The tray icon under Xvfb with openbox and an XEmbed tray (trayer): it
# appears, a click opens the menu, Recently Deleted opens, "Quit Skylatch"
# saves and ends with status 0. Then a start without any tray: it runs, says
# once that the menu needs a tray, the hot keys work, and the icon appears
# when a tray starts.
#   skylatch_tray.sh path/to/skylatch [folder for screenshots]
set -u
binary=$1
shots=${2:-}
. "$(dirname "$0")/../../support/script_helpers.sh"

start_openbox
tour_seen
now=$(date -u +%Y-%m-%dT%H:%M:%SZ)
write_notes '{"text": "Groceries & errands"}' \
  '{"colorIndex": 0, "frame": [[500, 500], [300, 200]], "text": "x",
    "title": "A very long title that goes on and on well past any reasonable menu width"}'
cat >"$data/trash.json" <<JSON
[ { "deletedAt" : "$now", "record" : { "colorIndex" : 1, "frame" : [ [ 200, 200 ], [ 260, 220 ] ],
    "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D03", "isCollapsed" : false, "isPinned" : true,
    "text" : "Old plans" } } ]
JSON
cp "$data/notes.json" "$work/original.json"
start_trayer

"$binary" 2>"$work/stderr" &
app=$!
wait_for 30 tray_icon_of "$app" >/dev/null || fail "no tray icon appeared"
icon=$(tray_icon_of "$app")
grep -q 'needs a system tray' "$work/stderr" && fail "said there is no tray while trayer runs"
echo "tray icon shown: $(window_size "$icon")"

before=$(visible_windows "$app" | tr '\n' ' ')
xdotool mousemove --window "$icon" 8 8 click 1
wait_for 10 new_window_of "$app" 300 "$before" >/dev/null || fail "click did not open the menu"
menu=$(new_window_of "$app" 300 "$before")
echo "menu open: $(window_size "$menu")"
[ -n "$shots" ] && import -window root "$shots/tray-menu.png"

# Up from nothing: the last row (Quit), then Welcome Tour…, past the
# disabled "Check for Updates…", About Skylatch, then Recently Deleted;
# Right opens it.
xdotool key Up Up Up Up Right
wait_for 10 new_window_of "$app" 30 "$before $menu" >/dev/null || fail "Recently Deleted did not open"
echo "Recently Deleted open: $(window_size "$(new_window_of "$app" 30 "$before $menu")")"
[ -n "$shots" ] && import -window root "$shots/tray-recently-deleted.png"
xdotool key Escape Escape
wait_for 10 sh -c "! xwininfo -id $menu 2>/dev/null | grep -q IsViewable" || fail "menu did not close"

# Quit from the menu: everything saved, status 0. This click can come
# soon enough after the first to arrive as a double click.
xdotool mousemove --window "$icon" 8 8 click 1
wait_for 10 new_window_of "$app" 300 "$before" >/dev/null || fail "second click did not open the menu"
# Without the file, only a save can bring the notes back.
rm "$data/notes.json"
xdotool key Up Return
wait_for 20 sh -c "! kill -0 $app 2>/dev/null" || fail "Quit Skylatch did not end the program"
wait "$app"
status=$?
[ $status -eq 0 ] || fail "exit status $status after Quit Skylatch"
[ -f "$data/notes.json" ] || fail "Quit Skylatch did not save the notes"
grep -q 'Groceries' "$data/notes.json" || fail "notes.json lost a note"
[ "$(grep -o '"id"' "$data/notes.json" | wc -l)" -eq 2 ] || fail "notes.json does not hold 2 notes"
grep -q 'Old plans' "$data/trash.json" || fail "quitting changed Recently Deleted"
echo "Quit Skylatch saved and exited 0"

# No tray at all.
kill "$trayer_pid"; wait "$trayer_pid" 2>/dev/null
wait_for 10 tray_free || fail "trayer did not stop"
"$binary" 2>"$work/stderr2" &
app=$!
wait_for 30 sh -c "[ \$(grep -c 'needs a system tray' '$work/stderr2') -eq 1 ]" \
  || fail "no single line about the missing tray"
wait_windows "$app" -ge 2 || fail "notes did not open without a tray"
count=$(visible_windows "$app" | wc -l)
xdotool key ctrl+alt+n
wait_windows "$app" -gt "$count" || fail "Ctrl+Alt+N made no note without a tray"
kill -0 "$app" || fail "program ended without a tray"
echo "runs without a tray; the hot key made a note"
start_trayer
wait_for 30 tray_icon_of "$app" >/dev/null || fail "icon did not appear when the tray started"
[ "$(grep -c 'needs a system tray' "$work/stderr2")" -eq 1 ] || fail "the tray line was repeated"
echo "icon appeared when the tray started"
kill -TERM "$app"; wait "$app"
