#!/usr/bin/env bash
# Start-up with 100 saved notes: the time from starting the program until
# every note window is shown, and its resident memory then. Measures
# build/skylatch and, when it is installed, xpad with 100 pads in the same run.
# Runs under its own Xvfb with openbox and a private session bus.
#   bench/startup.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
notes=100

if [ "${SKYLATCH_BENCH_INSIDE:-}" != 1 ]; then
  SKYLATCH_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- "$0" "$build"
fi

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

work=$(mktemp -d)
trap 'kill $wm 2>/dev/null || true; rm -rf "$work"' EXIT

# Waits until process $1 shows $2 windows; prints milliseconds since $3 (ns).
wait_for_windows() {
  local pid=$1 want=$2 start=$3 count
  for _ in $(seq 3000); do
    count=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
    if [ "$count" -ge "$want" ]; then
      echo $(( ($(date +%s%N) - start) / 1000000 ))
      return 0
    fi
    sleep 0.01
  done
  echo "timeout ($count windows)" >&2
  return 1
}

rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Skylatch: a notes file with 100 notes spread over the screen.
mkdir -p "$work/data/Skylatch" "$work/config"
{
  printf '{\n  "notes" : [\n'
  for i in $(seq 0 $((notes - 1))); do
    id=$(tr a-f A-F </proc/sys/kernel/random/uuid)
    x=$((40 + (i % 10) * 170)); y=$((40 + (i / 10) * 95))
    [ "$i" -gt 0 ] && printf ',\n'
    printf '    { "colorIndex" : %d, "frame" : [ [ %d, %d ], [ 260, 220 ] ], "id" : "%s", ' \
      $((i % 8)) "$x" "$y" "$id"
    printf '"isCollapsed" : false, "isPinned" : true, "text" : "Note %d\\nSome text" }' "$i"
  done
  printf '\n  ],\n  "version" : 2\n}\n'
} >"$work/data/Skylatch/notes.json"

start=$(date +%s%N)
XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" 2>/dev/null &
app=$!
ms=$(wait_for_windows "$app" "$notes" "$start")
echo "skylatch: $notes notes shown after $ms ms, RSS $(rss_mb "$app") MB"
kill -TERM "$app"; wait "$app" || true

if command -v xpad >/dev/null; then
  # xpad makes its pads itself: start it, add pads, quit, then time a start.
  export XDG_CONFIG_HOME=$work/xpad-config XDG_DATA_HOME=$work/xpad-data HOME=$work/xpad-home
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$HOME"
  xpad >/dev/null 2>&1 &
  seed=$!
  sleep 2
  # Bounded: under Xvfb xpad can stall making new pads.
  for _ in $(seq 2 "$notes"); do timeout 5 xpad -n >/dev/null 2>&1 || break; done
  wait_for_windows "$seed" "$notes" "$(date +%s%N)" >/dev/null || true
  timeout 5 xpad -q >/dev/null 2>&1 || kill "$seed"
  wait "$seed" 2>/dev/null || true
  # The pads xpad saved (its first pad may not be among them).
  pads=$(ls "$XDG_CONFIG_HOME/xpad" | grep -c '^info-' || true)
  start=$(date +%s%N)
  xpad >/dev/null 2>&1 &
  app=$!
  ms=$(wait_for_windows "$app" "$pads" "$start")
  echo "xpad: $pads pads shown after $ms ms, RSS $(rss_mb "$app") MB"
  timeout 5 xpad -q >/dev/null 2>&1 || kill "$app"
  wait "$app" 2>/dev/null || true
fi
