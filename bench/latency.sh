#!/usr/bin/env bash
# Key-to-screen latency: presses 60 keys with XTest, 80 ms apart, into a
# real note and times each from the key to the first damage of the note's
# window (build/bench/key_latency). Measures build/skylatch and, when it is
# installed, xpad with the same text, alternating, in a 1 KB note, a 100 KB
# note and one paragraph of 200,000 characters; prints the median and the
# 99th percentile of all keys of all runs. Runs under its own Xvfb with
# openbox and a private session bus.
#   bench/latency.sh [build-dir] [runs]
# With SKYLATCH_BENCH_RAW=<folder>, every key's latency is kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-3}
keys=60

bench_args=("$build" "$runs")
. bench/support/desktop.sh
. bench/support/measure.sh
. bench/support/one_note.sh

# Text files of the three notes: sentence lines with a blank line every
# tenth, of about $2 characters, or one paragraph of words.
make_text() {
  python3 - "$@" <<'PY'
import sys
path, kind, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
if kind == "lines":
    line = "The quick brown fox jumps over the lazy dog while the cat watches it. "
    out, i = [], 0
    while sum(len(l) + 1 for l in out) < size:
        out.append(f"{i:04d} {line}")
        if i % 10 == 9: out.append("")
        i += 1
    text = "\n".join(out)
else:
    text = ("lorem ipsum dolor sit amet consectetur adipiscing elit " * (size // 50 + 1))[:size]
open(path, "w").write(text)
PY
}

# Appends the latencies of one run of program $1 to $2.
run_once() {
  local program=$1 out=$2 app window
  start_note "$program"
  # A click in the middle of the text, then the caret to the end of a line.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  xdotool key End
  wait_idle "$app"
  "$build/bench/key_latency" "$window" "$(python3 -c "print(('tiny words ' * 10)[:$keys])")" 80 \
    >>"$out"
  stop_note
  # A run whose keys went elsewhere measures nothing.
  if ! grep -q 'tiny words tiny' "$(saved_note "$program")"; then
    echo "$program: the typed text did not reach the note" >&2
    return 1
  fi
}

# "median / p99 ms" of the latencies in file $1 (nearest rank), and how many
# keys never changed the window.
latency_summary() {
  python3 - "$1" <<'PY'
import math, sys
lines = open(sys.argv[1]).read().split()
lost = lines.count("lost")
v = sorted(float(x) for x in lines if x != "lost")
median = v[(len(v) - 1) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2
p99 = v[math.ceil(0.99 * len(v)) - 1]
print(f"{median:.2f} {p99:.2f} {len(v)} {lost}")
PY
}

programs=(skylatch)
command -v xpad >/dev/null && programs+=(xpad)
cases=("1 KB note:lines:1000" "100 KB note:lines:100000" "200k-character paragraph:paragraph:200000")
printf '%-26s %-9s %8s %8s %6s %5s\n' case program median p99 keys lost
for entry in "${cases[@]}"; do
  IFS=: read -r name kind size <<<"$entry"
  make_text "$work/text" "$kind" "$size"
  prepare_note "$work/text"
  for program in "${programs[@]}"; do : >"$work/$program.ms"; done
  for run in $(seq "$runs"); do
    order=("${programs[@]}")
    if [ $((run % 2)) -eq 0 ] && [ ${#programs[@]} -eq 2 ]; then order=(xpad skylatch); fi
    for program in "${order[@]}"; do run_once "$program" "$work/$program.ms"; done
  done
  declare -A median=() p99=()
  for program in "${programs[@]}"; do
    read -r m p n lost < <(latency_summary "$work/$program.ms")
    median[$program]=$m p99[$program]=$p
    printf '%-26s %-9s %8s %8s %6s %5s\n' "$name" "$program" "$m" "$p" "$n" "$lost"
    if [ -n "${SKYLATCH_BENCH_RAW:-}" ]; then
      mkdir -p "$SKYLATCH_BENCH_RAW"
      cp "$work/$program.ms" "$SKYLATCH_BENCH_RAW/$program-$kind-$size.ms"
    fi
  done
  if [ ${#programs[@]} -eq 2 ]; then
    awk -v n="$name" -v sm="${median[skylatch]}" -v xm="${median[xpad]}" \
      -v sp="${p99[skylatch]}" -v xp="${p99[xpad]}" \
      'BEGIN { printf "%-26s ratio     %8.2f %8.2f\n", n, sm / xm, sp / xp }'
  fi
done
