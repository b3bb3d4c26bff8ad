#!/usr/bin/env bash
# One writer per data folder: with Skylatch running on one session bus, a
# start on another bus and a start with no bus at all both say so, exit 0
# and touch no file of the folder.
#   skylatch_single_writer.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

start_openbox
tour_seen

"$binary" 2>"$work/first-stderr" &
app=$!
wait_for 30 test -s "$data/notes.json" || fail "the first copy never saved its welcome note"
before=$(ls -l --time-style=full-iso "$data"; md5sum "$data"/*)

for how in "another-bus" "no-bus"; do
  if [ "$how" = another-bus ]; then
    timeout 20 dbus-run-session -- "$binary" 2>"$work/$how" </dev/null
  else
    DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus timeout 20 "$binary" 2>"$work/$how" </dev/null
  fi
  status=$?
  [ $status -eq 0 ] || fail "$how: exited with $status"
  grep -qx 'Skylatch is already running.' "$work/$how" || { cat "$work/$how" >&2; fail "$how: did not say it is already running"; }
  [ "$before" = "$(ls -l --time-style=full-iso "$data"; md5sum "$data"/*)" ] || fail "$how: touched the data folder"
  echo "$how: left at once"
done
kill -0 "$app" || fail "the first copy ended"
kill -TERM "$app"; wait "$app"; app=
