#!/usr/bin/env bash
# Runs a test on the current X display with openbox managing its windows,
# so window-manager hints (_NET_WM_STATE and friends) take effect.
set -u
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
}
# One that ended during its start leaves _NET_SUPPORTING_WM_CHECK behind;
# its check window goes with it.
wm_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
  [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1 && kill -0 "$wm" 2>/dev/null
}
start_wm
# A loaded machine can take long to start it, and under heavy load openbox
# now and then ends during its start: start it again rather than run the
# test without a window manager.
for _ in $(seq 600); do
  wm_ready && break
  kill -0 "$wm" 2>/dev/null || start_wm
  sleep 0.1
done
wm_ready || { echo "openbox did not start" >&2; exit 1; }
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
