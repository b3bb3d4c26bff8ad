#!/usr/bin/env bash
# Idle cost: the program with 20 open notes and the pointer still, away from
# every note, for a while; the CPU time it used, as a percentage of one core
# (user + system time from /proc/PID/stat), and what the X server spent
# meanwhile. Then xpad with as many notes on the same desktop, measured the
# same way. Target: under 0.5 %, and no more than xpad's.
# Runs under its own Xvfb with openbox and a private session bus.
#   bench/idle_cost.sh [build-dir] [seconds, default 60] [notes, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-60}
notes=${3:-20}

bench_args=("$build" "$seconds" "$notes")
. bench/support/desktop.sh
pids=($wm)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data/Skylatch" "$work/config/Skylatch"
printf '[General]\nhasSeenWelcome=true\n' >"$work/config/Skylatch/Skylatch.ini"
{
  printf '{ "notes" : [\n'
  for i in $(seq 0 $((notes - 1))); do
    id=$(tr a-f A-F </proc/sys/kernel/random/uuid)
    x=$((40 + (i % 5) * 300)); y=$((60 + (i / 5) * 240))
    [ "$i" -gt 0 ] && printf ',\n'
    printf '{ "colorIndex" : %d, "frame" : [ [ %d, %d ], [ 260, 200 ] ], "id" : "%s", ' \
      $((i % 6)) "$x" "$y" "$id"
    printf '"isCollapsed" : false, "isPinned" : true, "text" : "Idle note %d\\n\\n○ one\\n● two\\n• three" }' "$i"
  done
  printf '\n], "version" : 2 }\n'
} >"$work/data/Skylatch/notes.json"

# xpad's notes: as many, in the same places, with the same text.
mkdir -p "$work/xpad/config/xpad" "$work/xpad/data" "$work/xpad/home"
for i in $(seq 0 $((notes - 1))); do
  x=$((40 + (i % 5) * 300)); y=$((60 + (i / 5) * 240))
  name=$(printf '%06d' "$i")
  printf 'Idle note %d\n\n○ one\n● two\n• three' "$i" >"$work/xpad/config/xpad/content-$name"
  printf 'width 260\nheight 200\nx %d\ny %d\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\n' \
    "$x" "$y" >"$work/xpad/config/xpad/info-$name"
  printf 'back rgb(255,238,153)\ntext rgb(0,0,0)\nfontname Sans 9\ncontent content-%s\n' \
    "$name" >>"$work/xpad/config/xpad/info-$name"
done

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# This desktop's X server: the Xvfb serving our display.
xserver=$(ps -eo pid=,args= | awk -v d="$DISPLAY" '$2 ~ /Xvfb$/ && $3 == d { print $1; exit }')

# Starts program $1 ("skylatch" or "xpad"), waits for all its windows and
# for its start to settle, measures it and the X server for `seconds`, and
# ends it.
measure() {
  local program=$1 app shown
  # The pointer rests in the bottom right corner, away from every note.
  xdotool mousemove 1910 1070
  if [ "$program" = skylatch ]; then
    XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" 2>"$work/stderr" &
  else
    HOME=$work/xpad/home XDG_CONFIG_HOME=$work/xpad/config XDG_DATA_HOME=$work/xpad/data \
      xpad >/dev/null 2>&1 &
  fi
  app=$!
  pids+=($app)
  for _ in $(seq 600); do
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l || true)" -ge "$notes" ] && break
    sleep 0.1
  done
  shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l || true)
  [ "$shown" -ge "$notes" ] || { echo "$program: only $shown windows shown" >&2; exit 1; }
  # Let the start-up and the first fades (0.6 s) finish before measuring.
  sleep 5

  local before after server_before server_after start elapsed_ns
  before=$(ticks "$app")
  server_before=$(ticks "$xserver")
  start=$(date +%s%N)
  sleep "$seconds"
  after=$(ticks "$app")
  server_after=$(ticks "$xserver")
  elapsed_ns=$(( $(date +%s%N) - start ))
  kill -0 "$app" || { echo "$program ended during the measurement" >&2; exit 1; }
  kill -TERM "$app"; wait "$app" 2>/dev/null || true

  awk -v p="$program" -v t=$((after - before)) -v x=$((server_after - server_before)) \
    -v hz="$hz" -v ns="$elapsed_ns" -v n="$notes" 'BEGIN {
    cpu = t / hz; wall = ns / 1e9
    printf "%s idle with %d notes: %.2f s CPU in %.1f s = %.3f %% of one core; X server %.3f %%\n", \
      p, n, cpu, wall, 100 * cpu / wall, 100 * x / hz / wall
  }'
}

measure skylatch
measure xpad
