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

# Windows of `pid` that the window manager lists and that are viewable.
managed_windows() {
  local pid=$1 count=0 w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" || continue
    xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    count=$((count + 1))
  done
  echo "$count"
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
    # Under heavy load openbox now and then ends during its start.
    if ! kill -0 "$wm" 2>/dev/null; then
      openbox --sm-disable >/dev/null 2>&1 &
      wm=$!
    fi
    sleep 0.01
  done
  [ -n "$ready" ] || { cat "$work/stderr-$run" >&2; fail "run $run: openbox never became ready"; }
  shown=0
  while [ $(( $(now_ms) - ready )) -lt "$bound_ms" ]; do
    shown=$(managed_windows "$app")
    [ "$shown" -ge 2 ] && break
    sleep 0.05
  done
  if [ "$shown" -lt 2 ]; then
    cat "$work/stderr-$run" >&2
    fail "run $run: $shown of 2 notes managed and mapped $bound_ms ms after the window manager was ready"
  fi
  echo "run $run: both notes mapped $(( $(now_ms) - ready )) ms after the window manager was ready"

  kill -TERM "$app"; wait "$app"; status=$?; app=
  [ $status -eq 0 ] || { cat "$work/stderr-$run" >&2; fail "run $run: exit status $status after SIGTERM"; }
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=
  kill "$xserver" 2>/dev/null; wait "$xserver" 2>/dev/null; xserver=
done
echo "all $runs starts showed every note"
