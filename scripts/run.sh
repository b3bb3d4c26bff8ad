#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Skylatch on this
# desktop. Without a display it starts Skylatch under Xvfb with openbox,
# waits a few seconds, saves a screenshot, prints where it is and stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target skylatch

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./build/skylatch
fi

shot=${SKYLATCH_SCREENSHOT:-$PWD/build/skylatch-screenshot.png}
wait_seconds=${SKYLATCH_WAIT_SECONDS:-4}
export SKYLATCH_BINARY=$PWD/build/skylatch SKYLATCH_SHOT=$shot SKYLATCH_WAIT=$wait_seconds
echo "No display: starting Skylatch under Xvfb with openbox..."
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  "$SKYLATCH_BINARY" &
  app=$!
  sleep "$SKYLATCH_WAIT"
  import -window root "$SKYLATCH_SHOT"
  kill -TERM "$app"; wait "$app" || true
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true
'
echo "Screenshot: $shot"
