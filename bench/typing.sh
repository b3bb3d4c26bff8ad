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
. bench/support/one_note.sh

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

prepare_note "$text"

# Prints the CPU milliseconds per key for one run of program $1.
run_once() {
  local program=$1 app window before after
  start_note "$program"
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
  stop_note
  # A run whose keys went elsewhere measures nothing.
  if ! grep -q 'tiny words tiny' "$(saved_note "$program")"; then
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
