#!/usr/bin/env bash
# The automation interface of the real program: gdbus and the skylatch
# command line against a running Skylatch on the current X display and
# session bus. Every action shows on screen and in the saved notes; every
# error returns its text and changes nothing.
#   automation_program_test.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../../support/script_helpers.sh"
gd() { gdbus call --session --dest app.skylatch --object-path /app/skylatch \
  --method "app.skylatch.Notes1.$1" "${@:2}"; }
note_windows() {
  wait_windows "$app" -eq "$1" || fail "expected $1 note windows, saw $(window_count "$app")"
}
# Runs a command that must fail; its standard error must hold the text.
expect_failure() {
  local text=$1; shift
  "$@" >"$work/out" 2>"$work/err" && fail "succeeded: $*"
  grep -qF -- "$text" "$work/err" || fail "'$*' said '$(cat "$work/err")', not '$text'"
}

# With nothing running the command line says so, starts nothing and leaves
# the data folder alone.
expect_failure "Skylatch is not running." "$binary" list
expect_failure "Skylatch is not running." "$binary" add-note hello
[ ! -e "$XDG_DATA_HOME" ] || fail "the command line created the data folder"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "the command line created the settings"
"$binary" --help | grep -q "peel-away ID \[MINUTES\]" || fail "--help does not list peel-away"
expect_failure "Usage: skylatch add-page ID TEXT" "$binary" add-page only-one-argument

start_openbox

collapsed=0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01 # the id write_notes gives the first note
tour_seen
mkdir -p "$data" && chmod 700 "$data"
write_notes '{"colorIndex": 1, "isCollapsed": true, "text": "Folded away"}'

"$binary" 2>"$work/stderr" &
app=$!
for _ in $(seq 300); do "$binary" list >/dev/null 2>&1 && break; sleep 0.1; done
"$binary" list >/dev/null 2>&1 || fail "the program never answered on the bus"
note_windows 1

gdbus introspect --session --dest app.skylatch --object-path /app/skylatch >"$work/introspect" \
  || fail "no introspection"
for m in "AddNote(in  s text)" "AddPage(in  s noteId," "TearOffPage(in  s noteId)" \
  "SetPeelAwayTimer(in  s noteId," "ListNotes(out a(ss) notes)" "GetNotes(in  as ids,"; do
  grep -qF "$m" "$work/introspect" || fail "introspection lacks $m"
done

# A Markdown note from standard input; it opens without taking the keyboard.
printf '# Groceries\n- **milk**\n- bread\n' | "$binary" add-note - || fail "add-note failed"
note_windows 2
"$binary" list >"$work/list" || fail "list failed"
[ "$(wc -l <"$work/list")" -eq 2 ] || fail "list: $(cat "$work/list")"
id=$(sed -n 2p "$work/list" | cut -f1)
[ "$(sed -n 2p "$work/list" | cut -f2)" = "Groceries" ] || fail "list: $(cat "$work/list")"
gd GetNotes "['$id', '$collapsed', '$id']" | grep -qF "[('$collapsed', 'Folded away'), ('$id', 'Groceries')]" \
  || fail "GetNotes: $(gd GetNotes "['$id', '$collapsed', '$id']")"

# A page, then tearing off the page shown: the note shows the new page.
[ "$(gd AddPage "'$id'" "'Second *page*'")" = "()" ] || fail "AddPage failed"
"$binary" tear-off "$id" || fail "tear-off failed"
note_windows 3
"$binary" list >"$work/list"
[ "$(cut -f2 "$work/list" | paste -sd '|')" = "Folded away|Second page|Groceries" ] \
  || fail "after tearing off: $(cat "$work/list")"

# A timer, then one that replaces it.
"$binary" peel-away "$id" 90 || fail "peel-away failed"
[ "$(gd SetPeelAwayTimer "'$id'" 5)" = "()" ] || fail "SetPeelAwayTimer failed"
timer_set=$(date +%s)

# Every error path: its text, and nothing changes.
"$binary" list >"$work/before"
unknown=11111111-2222-4333-8444-555555555555
expect_failure "The note id must be a UUID" "$binary" tear-off not-a-note
expect_failure "Write the note id without braces" "$binary" add-page "{$id}" text
expect_failure "That note is no longer on your screen." "$binary" add-page 00000000-0000-0000-0000-000000000000 text
expect_failure "Minutes must be between 1 and 10080 (one week)." "$binary" peel-away "$id" 0
expect_failure "Minutes must be between 1 and 10080 (one week)." "$binary" peel-away "$id" 10081
expect_failure "Minutes must be between 1 and 10080 (one week)." "$binary" peel-away "$id" 99999999999
expect_failure "MINUTES must be a whole number." "$binary" peel-away "$id" soon
expect_failure "That note is no longer on your screen." "$binary" add-page "$unknown" text
expect_failure "That note is no longer on your screen." "$binary" peel-away "$unknown"
expect_failure "That page can't be torn off. It may be empty, collapsed or locked." \
  "$binary" tear-off "$collapsed"
head -c 1048577 /dev/zero | tr '\0' a >"$work/huge"
expect_failure "The text is longer than 1 MB." sh -c "\"$binary\" add-note - <\"$work/huge\""
expect_failure "GDBus.Error:app.skylatch.Error.NotFound: That note is no longer on your screen." \
  gd TearOffPage "'$unknown'"
expect_failure "GDBus.Error:app.skylatch.Error.CannotTearOff: That page can't be torn off." \
  gd TearOffPage "'$collapsed'"
expect_failure "GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: Minutes must be between" \
  gd SetPeelAwayTimer "'$id'" -- -3
expect_failure "GDBus.Error:org.freedesktop.DBus.Error.InvalidArgs: The note id must be a UUID" \
  gd GetNotes "['$id', 'x']"
# Wrong types are turned away before they reach the program.
expect_failure "Error" dbus-send --session --print-reply --dest=app.skylatch /app/skylatch \
  app.skylatch.Notes1.AddNote int32:5
"$binary" list >"$work/after"
cmp -s "$work/before" "$work/after" || fail "an error changed the notes: $(cat "$work/after")"
[ "$(window_count "$app")" -eq 3 ] || fail "an error changed the windows"

# A second start of the program still leaves at once.
timeout 20 "$binary" 2>"$work/second" || fail "second start failed"
grep -q 'already running' "$work/second" || fail "second start did not find the first"

kill -TERM "$app"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app"
status=$?
app=
[ $status -eq 0 ] || fail "exit status $status after SIGTERM"

python3 - "$data/notes.json" "$id" "$timer_set" <<'PY' || fail "saved notes are wrong"
import json, sys
notes = {n["id"]: n for n in json.load(open(sys.argv[1]))["notes"]}
source, set_at = notes[sys.argv[2]], int(sys.argv[3])
assert len(notes) == 3, notes.keys()
torn = [n for i, n in notes.items() if n["text"].startswith("Groceries")]
assert len(torn) == 1, notes
# The Markdown was read: no markers left in the text, bold kept in the rich text.
assert "**" not in torn[0]["text"] and "#" not in torn[0]["text"], torn[0]["text"]
assert "milk" in torn[0]["text"]
import base64
assert b"\\b" in base64.b64decode(torn[0]["rtf"]), "no bold in the saved rich text"
assert source["text"] == "Second page", source["text"]
# Reference-date seconds: 5 minutes after the second call, the first replaced.
expires = source["expiresAt"] + 978307200
assert set_at + 300 - 5 <= expires <= set_at + 300 + 5, (expires, set_at)
assert sum("expiresAt" in n for n in notes.values()) == 1
PY
echo "automation over D-Bus and the command line: all checks passed"
