#!/usr/bin/env bash
# Starts the real program on the current X display with a prepared data
# folder, checks its note windows, that a second start leaves at once
# without touching the files, and that SIGTERM saves before it ends.
#   skylatch_smoke.sh path/to/skylatch
set -u
binary=$1
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# The tour was seen before: this start is not the first launch.
mkdir -p "$XDG_CONFIG_HOME/Skylatch"
printf '[General]\nhasSeenWelcome=true\n' >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
data=$XDG_DATA_HOME/Skylatch
mkdir -p "$data"
cat >"$data/notes.json" <<'JSON'
{
  "notes" : [
    { "colorIndex" : 2, "frame" : [ [ 100, 500 ], [ 260, 220 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01",
      "isCollapsed" : false, "isPinned" : true, "text" : "First note" },
    { "colorIndex" : 0, "frame" : [ [ 500, 500 ], [ 300, 200 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D02",
      "isCollapsed" : false, "isPinned" : true, "text" : "Second note" }
  ],
  "version" : 2
}
JSON
cp "$data/notes.json" "$work/original.json"

"$binary" 2>"$work/stderr" &
app=$!
count=0
for _ in $(seq 300); do
  count=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
  [ "$count" -ge 2 ] && break
  sleep 0.1
done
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
