#!/usr/bin/env bash
# Idle cost: the program with 20 open notes and the pointer still, away from
# every note, for a while; the CPU time it used, as a percentage of one core
# (user + system time from /proc/PID/stat). Target: under 0.5 %.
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

# The pointer rests in the bottom right corner, away from every note.
xdotool mousemove 1910 1070
XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" 2>"$work/stderr" &
app=$!
pids+=($app)
for _ in $(seq 600); do
  [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l || true)" -ge "$notes" ] && break
  sleep 0.1
done
shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l || true)
[ "$shown" -ge "$notes" ] || { echo "only $shown windows shown" >&2; exit 1; }
# Let the start-up and the first fades (0.6 s) finish before measuring.
sleep 5

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$app")
start=$(date +%s%N)
sleep "$seconds"
after=$(ticks "$app")
elapsed_ns=$(( $(date +%s%N) - start ))
kill -0 "$app" || { echo "Skylatch ended during the measurement" >&2; exit 1; }

awk -v t=$((after - before)) -v hz="$hz" -v ns="$elapsed_ns" -v n="$notes" 'BEGIN {
  cpu = t / hz; wall = ns / 1e9
  printf "idle with %d notes: %.2f s CPU in %.1f s = %.3f %% of one core (target < 0.5 %%)\n", n, cpu, wall, 100 * cpu / wall
}'
