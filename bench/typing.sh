#!/usr/bin/env bash
# CPU time a keystroke costs in a 100 KB note: types 200 keys with XTest
# into the real program and reads the process's CPU time (user + system,
# /proc/PID/stat) before and after. Measures build/skylatch and, when it is
# installed, xpad with the same text, alternating, and prints medians and
# ranges. Runs under its own Xvfb with openbox and a private session bus.
#   bench/typing.sh [build-dir] [runs]
# With SKYLATCH_BENCH_PERF=<file>, perf records Skylatch's typing there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-3}
keys=200

bench_args=("$build" "$runs")
. bench/support/desktop.sh
. bench/support/measure.sh


# Waits until process $1 has used no CPU for half a second.
wait_idle() {
  local pid=$1 before after
  after=$(cpu_ms "$pid")
  for _ in $(seq 100); do
    before=$after
    sleep 0.5
    after=$(cpu_ms "$pid")
    [ "$after" = "$before" ] && return 0
  done
}

# 100 KB of text: lines of a sentence, a blank line every tenth.
text=$work/text
python3 - "$text" <<'PY'
import sys
line = "The quick brown fox jumps over the lazy dog while the cat watches it. "
out, i = [], 0
while sum(len(l) + 1 for l in out) < 100_000:
    out.append(f"{i:04d} {line}")
    if i % 10 == 9: out.append("")
    i += 1
open(sys.argv[1], "w").write("\n".join(out))
PY

mkdir -p "$work/skylatch/data/Skylatch" "$work/skylatch/config" "$work/xpad/config/xpad" \
  "$work/xpad/data" "$work/xpad/home"
chmod 700 "$work/skylatch/data/Skylatch"
# No welcome tour to take the keys.
mkdir -p "$work/skylatch/config/Skylatch"
printf '[General]\nhasSeenWelcome=true\n' >"$work/skylatch/config/Skylatch/Skylatch.ini"
python3 - "$text" "$work/skylatch/data/Skylatch/notes.json" <<'PY'
import json, sys, uuid
text = open(sys.argv[1]).read()
note = { "colorIndex": 0, "frame": [[200, 200], [600, 600]], "id": str(uuid.uuid4()).upper(),
         "isCollapsed": False, "isPinned": True, "text": text }
json.dump({ "notes": [note], "version": 2 }, open(sys.argv[2], "w"))
PY
chmod 600 "$work/skylatch/data/Skylatch/notes.json"
cp -p "$work/skylatch/data/Skylatch/notes.json" "$work/notes.json"
cp "$text" "$work/xpad/config/xpad/content-000000"
printf 'width 600\nheight 600\nx 200\ny 280\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\n' \
  >"$work/xpad/config/xpad/info-000000"
printf 'back rgb(255,238,153)\ntext rgb(0,0,0)\nfontname Sans 9\ncontent content-000000\n' \
  >>"$work/xpad/config/xpad/info-000000"

# Prints the CPU milliseconds per key for one run of program $1.
run_once() {
  local program=$1 app window before after
  # Each run starts from the untyped note.
  cp "$work/notes.json" "$work/skylatch/data/Skylatch/notes.json"
  cp "$text" "$work/xpad/config/xpad/content-000000"
  if [ "$program" = skylatch ]; then
    XDG_DATA_HOME=$work/skylatch/data XDG_CONFIG_HOME=$work/skylatch/config \
      "$build/skylatch" >/dev/null 2>&1 &
  else
    HOME=$work/xpad/home XDG_CONFIG_HOME=$work/xpad/config XDG_DATA_HOME=$work/xpad/data \
      xpad >/dev/null 2>&1 &
  fi
  app=$!
  window=
  for _ in $(seq 500); do
    window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.02
  done
  [ -n "$window" ] || { echo "no window" >&2; kill "$app"; return 1; }
  wait_idle "$app"
  # A click in the middle of the text, then the caret to the end of a line.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  xdotool key End
  wait_idle "$app"
  local perf=
  if [ "$program" = skylatch ] && [ -n "${SKYLATCH_BENCH_PERF:-}" ]; then
    perf record -q --call-graph dwarf -F 999 -o "$SKYLATCH_BENCH_PERF" -p "$app" >/dev/null 2>&1 &
    perf=$!
    sleep 0.5
  fi
  before=$(cpu_ms "$app")
  # Letters and spaces, one XTest key press and release each.
  xdotool type --delay 15 "$(python3 -c "print(('tiny words ' * 40)[:$keys])")"
  wait_idle "$app"
  after=$(cpu_ms "$app")
  if [ -n "$perf" ]; then kill -INT "$perf"; wait "$perf" || true; fi
  kill -TERM "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  rm -f "$work/xpad/config/xpad/server"
  # A run whose keys went elsewhere measures nothing.
  local saved=$work/skylatch/data/Skylatch/notes.json
  [ "$program" = skylatch ] || saved=$work/xpad/config/xpad/content-000000
  if ! grep -q 'tiny words tiny' "$saved"; then
    echo "$program: the typed text did not reach the note" >&2
    return 1
  fi
  awk -v ms=$((after - before)) -v keys=$keys 'BEGIN { printf "%.2f\n", ms / keys }'
}

programs=(skylatch)
command -v xpad >/dev/null && programs+=(xpad)
for program in "${programs[@]}"; do : >"$work/$program.cpu"; done
for run in $(seq "$runs"); do
  order=("${programs[@]}")
  if [ $((run % 2)) -eq 0 ] && [ ${#programs[@]} -eq 2 ]; then order=(xpad skylatch); fi
  for program in "${order[@]}"; do run_once "$program" >>"$work/$program.cpu"; done
done
for program in "${programs[@]}"; do
  printf '%-8s CPU per key in a 100 KB note: %s ms\n' "$program" "$(summary <"$work/$program.cpu")"
done
