#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Skylatch on this
# desktop. Without a display it starts Skylatch under Xvfb with openbox and
# a temporary data folder, waits a few seconds, saves a screenshot, prints
# where it is and stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

echo "Building Skylatch (the first build takes several minutes)..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target skylatch >build/build-output.log 2>&1 || {
  tail -n 40 build/build-output.log >&2
  exit 1
}
rm -f build/build-output.log

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./build/skylatch
fi

shot=${SKYLATCH_SCREENSHOT:-$PWD/build/skylatch-screenshot.png}
wait_seconds=${SKYLATCH_WAIT_SECONDS:-4}
# A private, temporary data folder: the headless run never touches the notes
# of a Skylatch running on this machine.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SKYLATCH_BINARY=$PWD/build/skylatch SKYLATCH_SHOT=$shot SKYLATCH_WAIT=$wait_seconds
export XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config
echo "No display: starting Skylatch under Xvfb with openbox, with a temporary data folder..."
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # Skylatch starts once the window manager has taken the screen.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  "$SKYLATCH_BINARY" &
  app=$!
  sleep "$SKYLATCH_WAIT"
  import -window root "$SKYLATCH_SHOT"
  kill -TERM "$app"; wait "$app" || true
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null || true
' 2>/dev/null
echo "Screenshot: $shot"
