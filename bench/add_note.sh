#!/usr/bin/env bash
# A note made through automation's AddNote (`skylatch add-note -`): the
# time from the call until the program has laid it in and gone idle, and the
# longest a ListNotes call waited for its answer meanwhile. The note holds
# 50,000 checklist lines, or with "numbers" 100 lines of 5,000 nines and
# ". x", or with "number-line" one 500 KB line of 5,000 nines, ". x" and
# words, or with "line" one 1 MB line of words. Runs under its own Xvfb with
# openbox and a private session bus.
#   bench/add_note.sh [build-dir] [runs] [checklist|numbers|number-line|line]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-3}
kind=${3:-checklist}

bench_args=("$build" "$runs" "$kind")
. bench/support/desktop.sh
. bench/support/measure.sh

python3 - "$kind" >"$work/note.md" <<'PY'
import sys
kind = sys.argv[1]
if kind == "numbers":
    sys.stdout.write(("9" * 5000 + ". x\n") * 100)
elif kind == "number-line":
    sys.stdout.write("9" * 5000 + ". x" + " word" * 99000 + "\n")
elif kind == "line":
    sys.stdout.write("lorem ipsum " * 87000)
else:
    for i in range(50000):
        print(f"- [ ] item {i}")
PY

# Prints "total_ms longest_answer_ms" for one run.
run_once() {
  rm -rf "$work/data" "$work/config"
  mkdir -p "$work/data/Skylatch" "$work/config/Skylatch"
  chmod 700 "$work/data/Skylatch"
  printf '[General]\nhasSeenWelcome=true\n' >"$work/config/Skylatch/Skylatch.ini"
  XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" >/dev/null 2>&1 &
  local app=$! start last cpu before longest=0 t took
  for _ in $(seq 500); do
    gdbus call --session --dest app.skylatch --object-path /app/skylatch \
      --method app.skylatch.Notes1.ListNotes >/dev/null 2>&1 && break
    sleep 0.02
  done
  sleep 1
  # Answers asked for all along, one after another.
  ping_list_notes >"$work/answers" &
  local pinger=$!
  start=$(now_ms)
  "$build/skylatch" add-note - <"$work/note.md"
  # Done once the main thread has been quiet for 300 ms; the end is the last
  # moment it was not. An idle note still blinks and paints its caret, a few
  # milliseconds every few ticks, and the pinger's calls cost a little: a
  # 20 ms tick counts as busy only when the thread ran for half of it.
  before=$(main_thread_cpu_us "$app"); last=$(now_ms); idle=0
  local limit=$(( $(now_ms) + 120000 ))
  while [ "$idle" -lt 15 ] && [ "$(now_ms)" -lt "$limit" ]; do
    sleep 0.02
    cpu=$(main_thread_cpu_us "$app")
    if [ $(( cpu - before )) -gt 10000 ]; then last=$(now_ms); idle=0; else idle=$((idle + 1)); fi
    before=$cpu
  done
  [ "$idle" -ge 15 ] || echo "the program never went quiet within 120 s" >&2
  kill "$pinger" 2>/dev/null || true
  wait "$pinger" 2>/dev/null || true
  longest=$(sort -n "$work/answers" | tail -1)
  kill -TERM "$app"; wait "$app" || true
  echo "$(( last - start )) $longest"
}

printf 'AddNote of %s, %s runs\n' "$kind" "$runs"
: >"$work/results"
for _ in $(seq "$runs"); do run_once >>"$work/results"; done
echo "loaded after (ms):         $(cut -d' ' -f1 "$work/results" | summary)"
echo "longest ListNotes (ms):    $(cut -d' ' -f2 "$work/results" | summary)"
