#!/usr/bin/env bash
# One writer per data folder: with Skylatch running on one session bus, a
# start on another bus and a start with no bus at all both say so, exit 0
# and touch no file of the folder.
#   skylatch_single_writer.sh path/to/skylatch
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

"$binary" 2>"$work/first-stderr" &
app=$!
for _ in $(seq 300); do
  [ -s "$data/notes.json" ] && break
  sleep 0.1
done
[ -s "$data/notes.json" ] || fail "the first copy never saved its welcome note"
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
