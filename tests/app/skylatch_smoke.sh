#!/usr/bin/env bash
# Starts the real program on the current X display with a prepared data
# folder, checks its note windows, that a second start leaves at once
# without touching the files, and that SIGTERM saves before it ends.
#   skylatch_smoke.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

start_openbox
tour_seen
write_notes '{"text": "First note"}' \
  '{"colorIndex": 0, "frame": [[500, 500], [300, 200]], "text": "Second note"}'
cp "$data/notes.json" "$work/original.json"

"$binary" 2>"$work/stderr" &
app=$!
wait_windows "$app" -ge 2
count=$(window_count "$app")
[ "$count" -eq 2 ] || fail "expected 2 note windows, saw $count"
for w in $(xdotool search --onlyvisible --pid "$app"); do
  xwininfo -id "$w" | grep -q 'Map State: IsViewable' || fail "window $w not viewable"
done
echo "two note windows shown"

# A second start finds the first and leaves without touching the files.
# Opening the notes schedules one save half a second later: let it land first.
sleep 1.5
before=$(ls -l --time-style=full-iso "$data")
timeout 20 "$binary" 2>"$work/second-stderr"
status=$?
[ $status -eq 0 ] || fail "second start exited with $status"
grep -q 'already running' "$work/second-stderr" || fail "second start did not say it found the first"
[ "$before" = "$(ls -l --time-style=full-iso "$data")" ] || fail "second start touched the data folder"
kill -0 "$app" || fail "first instance ended"
echo "second start left at once"

kill -TERM "$app"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "SIGTERM did not end the program"
wait "$app"
status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"
[ -f "$data/notes.backup.json" ] || fail "quit did not rotate the backup"
cmp -s "$data/notes.backup.json" "$work/original.json" || fail "backup is not the previous file"
grep -q '"First note' "$data/notes.json" || fail "notes.json lost the first note"
grep -q '"Second note' "$data/notes.json" || fail "notes.json lost the second note"
[ "$(grep -o '"id"' "$data/notes.json" | wc -l)" -eq 2 ] || fail "notes.json does not hold 2 notes"
[ ! -s "$data/trash.json" ] || ! grep -q 'First' "$data/trash.json" || fail "quitting moved notes to Recently Deleted"
echo "SIGTERM saved the notes with the backup rotation"

# A quit that cannot save says so in its exit status. A file where the data
# folder was stops every write, also for root.
"$binary" 2>"$work/stderr" &
app=$!
wait_windows "$app" -ge 2 || fail "the third start showed no notes"
mv "$data" "$work/data-aside"
printf 'not a folder' >"$data"
kill -TERM "$app"
wait "$app"
status=$?
app=
rm "$data" && mv "$work/data-aside" "$data"
[ $status -ne 0 ] || fail "a quit that could not save exited with 0"
grep -q 'could not be saved' "$work/stderr" || { cat "$work/stderr" >&2; fail "a failed quit save was not reported"; }
grep -q '"First note' "$data/notes.json" || fail "the failed quit save touched the notes file"
echo "a quit that could not save exited with $status"
