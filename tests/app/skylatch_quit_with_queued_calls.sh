#!/usr/bin/env bash
# Five 1 MB single-line AddNote calls sent at once, then a quit while they
# are still going in, by SIGTERM and by "Quit Skylatch" in the tray menu:
# the program ends within 2 s (QUIT_BOUND_MS: a sanitizer build runs several
# times slower) with status 0, the notes file is whole JSON,
# the note saved before is kept, every call that was answered with success
# has its whole note in the file, and no note holds part of a text.
#   skylatch_quit_with_queued_calls.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

bound_ms=${QUIT_BOUND_MS:-2000}

start_xvfb
start_openbox
start_trayer

# One line of 1,000,000 characters per call, each with its own first word.
for n in 1 2 3 4 5; do
  python3 -c "import sys; sys.stdout.write('call$n ' + ('lorem ipsum dolor sit amet ' * 40000)[:999994])" \
    >"$work/call$n.txt"
done

# quit_by WAY: starts the program, sends the calls, quits by WAY once the
# first note from them is open, and checks what was saved.
quit_by() {
  local way=$1 app n icon before start deadline took status
  rm -rf "$data"
  tour_seen
  write_notes '{"text": "kept from before"}'
  "$binary" 2>"$work/stderr" &
  app=$!
  wait_windows "$app" -ge 1 || fail "$way: the note never showed"
  if [ "$way" = tray ]; then
    wait_for 30 tray_icon_of "$app" >/dev/null || fail "$way: no tray icon appeared"
    icon=$(tray_icon_of "$app")
  fi
  wait_for 30 "$binary" list >/dev/null 2>&1 || fail "$way: automation never answered"
  before=$(window_count "$app")
  for n in 1 2 3 4 5; do
    ( "$binary" add-note - <"$work/call$n.txt" >/dev/null 2>&1; echo $? >"$work/answer$n" ) &
  done
  wait_windows "$app" -gt "$before" || fail "$way: no note came from the calls"

  if [ "$way" = signal ]; then
    start=$(date +%s%N)
    kill -TERM "$app"
  else
    before=$(visible_windows "$app" | tr '\n' ' ')
    xdotool mousemove --window "$icon" 8 8 click 1
    wait_for 30 new_window_of "$app" 300 "$before" >/dev/null || fail "$way: the menu did not open"
    start=$(date +%s%N)
    # The last row is Quit Skylatch.
    xdotool key Up Return
  fi
  deadline=$(( start + bound_ms * 1000000 ))
  while kill -0 "$app" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.05; done
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  kill -0 "$app" 2>/dev/null && fail "$way: the program did not end within $bound_ms ms of the quit"
  wait "$app"; status=$?
  [ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "$way: exit status $status"; }
  # Every caller has its answer once the program is gone.
  for n in 1 2 3 4 5; do
    wait_for 30 test -s "$work/answer$n" || fail "$way: call $n never returned"
  done

  python3 - "$data/notes.json" "$work" "$way" <<'PY' || fail "$way: the saved notes are wrong"
import json, sys
path, work, way = sys.argv[1:]
notes = json.load(open(path))["notes"]
texts = [n.get("text", "") for n in notes]
assert "kept from before" in texts, "the note saved before is gone"
saved = 0
for n in range(1, 6):
    full = open(f"{work}/call{n}.txt").read()
    holding = [t for t in texts if t.startswith(f"call{n} ")]
    assert all(t == full for t in holding), f"call {n}'s note was saved cut short"
    assert len(holding) <= 1, f"call {n}'s note was saved twice"
    answered = open(f"{work}/answer{n}").read().strip() == "0"
    assert holding or not answered, f"call {n} was answered with success but its note is not saved"
    saved += len(holding)
print(f"{way}: {saved} of 5 calls' notes saved whole")
PY
  echo "$way: ended $took ms after the quit"
}

quit_by signal
quit_by tray
