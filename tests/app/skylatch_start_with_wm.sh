#!/usr/bin/env bash
# Starts an X server, then openbox and the real program at the same moment
# (as a login does), 20 times, and checks each time that every saved note
# comes to be managed and mapped. How soon is for the start-up bench: the
# bound here only ends a run that would never show them.
#   skylatch_start_with_wm.sh path/to/skylatch [runs]
set -u
binary=$1
runs=${2:-20}
. "$(dirname "$0")/../support/script_helpers.sh"
bound_ms=60000

now_ms() { date +%s%3N; }

# Under heavy load openbox now and then ends during its start, also after
# it took the screen: another starts, as after a crash.
restarts=0
restart_if_ended() {
  kill -0 "$wm" 2>/dev/null && return
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  restarts=$((restarts + 1))
}

# What the X server holds of the windows of process $1, for a failure.
describe_windows() {
  local w
  kill -0 "$wm" 2>/dev/null && echo "openbox $wm running" || echo "openbox $wm gone"
  xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    echo "window $w: $(xwininfo -id "$w" | grep -E 'Map State|Absolute upper-left X' | tr -s ' \n' ' ')"
    echo "  $(xwininfo -children -id "$w" | grep 'Parent window id') $(xprop -id "$w" WM_STATE WM_NAME | tr '\n' ' ')"
  done
}

for run in $(seq "$runs"); do
  use_folders "$work/$run"
  tour_seen
  write_notes '{"text": "First note"}' \
    '{"colorIndex": 0, "frame": [[500, 500], [300, 200]], "isPinned": false, "text": "Second note"}'
  start_xvfb

  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  "$binary" 2>"$work/stderr-$run" &
  app=$!

  ready=
  for _ in $(seq 1500); do
    if wm_ready; then
      ready=$(now_ms); break
    fi
    restart_if_ended
    sleep 0.01
  done
  [ -n "$ready" ] || { cat "$work/stderr-$run" >&2; fail "run $run: openbox never became ready"; }
  shown=0
  while [ $(( $(now_ms) - ready )) -lt "$bound_ms" ]; do
    shown=$(managed_windows "$app")
    [ "$shown" -ge 2 ] && break
    # One that ends after it took the screen is a crash the notes outlive.
    restart_if_ended
    sleep 0.05
  done
  if [ "$shown" -lt 2 ]; then
    cat "$work/stderr-$run" >&2
    describe_windows "$app" >&2
    fail "run $run: $shown of 2 notes managed and mapped $bound_ms ms after the window manager was ready"
  fi
  echo "run $run: both notes mapped $(( $(now_ms) - ready )) ms after the window manager was ready"

  kill -TERM "$app"; wait "$app"; status=$?; app=
  [ $status -eq 0 ] || { cat "$work/stderr-$run" >&2; fail "run $run: exit status $status after SIGTERM"; }
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=
  kill "$xserver" 2>/dev/null; wait "$xserver" 2>/dev/null; xserver=
done
echo "all $runs starts showed every note ($restarts window managers started again)"
