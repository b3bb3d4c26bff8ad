#!/usr/bin/env bash
# Tries Skylatch in a Wayland session: headless weston with XWayland and a
# private session bus. Starts the program twice on XWayland, then twice on
# Qt's Wayland plugin (DISPLAY unset), each time with the same prepared
# notes, stops it with SIGTERM, and checks that every note kept its saved
# frame. Keeps standard error and a screenshot of each run in the output
# folder. Needs weston, xwayland and qt6-wayland (not installed by
# install-deps.sh: no test needs them).
#   scripts/try-under-weston.sh [path/to/skylatch] [output folder]
set -u
binary=$(realpath "${1:-build/skylatch}")
out=${2:-/tmp/skylatch-weston}
mkdir -p "$out"
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null
  [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
  [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket=skylatch-weston
# --debug lets weston-screenshooter take pictures.
weston --backend=headless-backend.so --use-pixman --xwayland --socket=$socket \
  --width=1600 --height=1000 --debug --log="$out/weston.log" 2>/dev/null &
weston=$!
display=
for _ in $(seq 100); do
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$out/weston.log" 2>/dev/null)
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || fail "weston did not start with XWayland"

# One private session bus for all runs, so each start sees the one before
# it gone and SIGTERM reaches the program itself.
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
  read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS=$address; bus=$pid"; })"
[ -n "${bus:-}" ] || fail "no session bus"

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
data=$XDG_DATA_HOME/Skylatch
mkdir -p "$data" "$XDG_CONFIG_HOME"
cat >"$work/notes.json" <<'JSON'
{
  "notes" : [
    { "colorIndex" : 2, "frame" : [ [ 100, 500 ], [ 260, 220 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01",
      "isCollapsed" : false, "isPinned" : true, "text" : "First note" },
    { "colorIndex" : 0, "frame" : [ [ 500, 400 ], [ 300, 200 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D02",
      "isCollapsed" : false, "isPinned" : false, "text" : "Second note" },
    { "colorIndex" : 7, "frame" : [ [ 1000, 100 ], [ 280, 240 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D03",
      "isCollapsed" : false, "isPinned" : false, "text" : "Third note" }
  ],
  "version" : 2
}
JSON
cp "$work/notes.json" "$data/notes.json"

frames() {
  python3 -c 'import json,sys
for n in json.load(open(sys.argv[1]))["notes"]: print(n["id"][-2:], n["frame"])' "$1"
}

# run NAME [env assignments...]: one start, a save, SIGTERM.
run() {
  local name=$1
  shift
  local before
  before=$(stat -c %.9Y "$data/notes.json" 2>/dev/null)
  env -u QT_QPA_PLATFORM "$@" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$socket \
    "$binary" 2>"$out/$name.stderr" &
  app=$!
  # Opening the notes schedules a save half a second later.
  for _ in $(seq 100); do
    [ "$(stat -c %.9Y "$data/notes.json" 2>/dev/null)" != "$before" ] && break
    sleep 0.1
  done
  sleep 2
  (cd "$out" && rm -f wayland-screenshot-*.png && WAYLAND_DISPLAY=$socket weston-screenshooter \
    && mv wayland-screenshot-*.png "$name.png") >/dev/null 2>&1
  kill -TERM "$app"
  wait "$app" 2>/dev/null
  app=
  frames "$data/notes.json" >"$out/$name.frames"
  if diff <(frames "$work/notes.json") "$out/$name.frames" >/dev/null; then
    echo "$name: every saved frame kept"
  else
    echo "$name: frames changed:"
    diff <(frames "$work/notes.json") "$out/$name.frames"
    status=1
  fi
  echo "$name: $(grep -c . "$out/$name.stderr") line(s) on standard error"
}

status=0
run xwayland-1 DISPLAY=$display
run xwayland-2 DISPLAY=$display
run wayland-1 -u DISPLAY
run wayland-2 -u DISPLAY
echo "output in $out"
exit $status
