#!/usr/bin/env bash
# A large paste into a note of the real program, by its keys: 10 MB of plain
# lines with Ctrl+V, or 1 MB of Markdown with Ctrl+Shift+V, from xclip
# owning the clipboard. Prints the time from the key until the program has
# laid it in and gone idle, and the longest a ListNotes call waited for its
# answer meanwhile. Runs under its own Xvfb with openbox and a private
# session bus; for two cores run it whole under `taskset -c 0,1`.
#   bench/paste.sh [build-dir] [runs] [plain|markdown]
set -euo pipefail
[ -n "${BENCH_TRACE:-}" ] && set -x
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-3}
kind=${3:-plain}

bench_args=("$build" "$runs" "$kind")
. bench/support/desktop.sh
. bench/support/measure.sh

python3 - "$kind" >"$work/paste.txt" <<'PY'
import sys
out, size, n = [], 0, 0
if sys.argv[1] == "markdown":
    while size < 1_000_000:
        block = (f"## Section {n}\n\nSome **bold** and *slanted* words, `code` and a "
                 f"[link](https://example.org/{n}).\n\n- [ ] open item {n}\n- [x] done item {n}\n"
                 f"1. first\n2. second\n\n")
        out.append(block); size += len(block); n += 1
else:
    while size < 10_000_000:
        line = "pasted line %07d of the large paste\n" % n
        out.append(line); size += len(line); n += 1
sys.stdout.write("".join(out))
PY

key=ctrl+v
[ "$kind" = markdown ] && key=ctrl+shift+v

# Prints "total_ms longest_answer_ms" for one run.
run_once() {
  rm -rf "$work/data" "$work/config"
  mkdir -p "$work/data/Skylatch" "$work/config/Skylatch"
  chmod 700 "$work/data/Skylatch"
  printf '[General]\nhasSeenWelcome=true\n' >"$work/config/Skylatch/Skylatch.ini"
  python3 - "$work/data/Skylatch/notes.json" <<'PY'
import json, sys
note = {"colorIndex": 2, "frame": [[100, 400], [400, 400]],
        "id": "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01", "isCollapsed": False,
        "isPinned": True, "text": ""}
json.dump({"notes": [note], "version": 2}, open(sys.argv[1], "w"))
PY
  chmod 600 "$work/data/Skylatch/notes.json"
  XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" >/dev/null 2>&1 &
  local app=$! start last cpu before idle win=
  for _ in $(seq 500); do
    gdbus call --session --dest app.skylatch --object-path /app/skylatch \
      --method app.skylatch.Notes1.ListNotes >/dev/null 2>&1 && break
    sleep 0.02
  done
  for _ in $(seq 500); do
    win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.02
  done
  xdotool mousemove --window "$win" 200 200 click 1
  xclip -selection clipboard -i "$work/paste.txt" >/dev/null 2>&1 &
  local clip=$!
  for _ in $(seq 500); do
    xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1 && break
    sleep 0.02
  done
  sleep 1
  # Answers asked for all along, one after another.
  ping_list_notes >"$work/answers" &
  local pinger=$!
  sleep 0.3
  start=$(now_ms)
  xdotool key --window "$win" "$key"
  # Done once the program has used less than 40 % of a core for 500 ms;
  # the end is the last moment it used more. Answering ListNotes about a
  # 10 MB note costs a little CPU of its own, all along.
  before=$(cpu_ms "$app"); last=$(now_ms); idle=0
  while [ "$idle" -lt 5 ]; do
    sleep 0.1
    cpu=$(cpu_ms "$app")
    if [ $(( cpu - before )) -gt 40 ]; then last=$(now_ms); idle=0; else idle=$((idle + 1)); fi
    before=$cpu
  done
  kill "$pinger" 2>/dev/null || true
  wait "$pinger" 2>/dev/null || true
  kill "$clip" 2>/dev/null || true
  wait "$clip" 2>/dev/null || true
  longest=$(sort -n "$work/answers" | tail -1)
  kill -TERM "$app"; wait "$app" || true
  # What the quit saved shows the paste went in whole.
  local held
  held=$(wc -c <"$work/data/Skylatch/notes.json")
  echo "$(( last - start )) $longest $held"
}

printf 'Paste of %s (%s bytes), %s runs\n' "$kind" "$(wc -c <"$work/paste.txt")" "$runs"
: >"$work/results"
for _ in $(seq "$runs"); do run_once >>"$work/results"; done
echo "pasted after (ms):         $(cut -d' ' -f1 "$work/results" | summary)"
echo "longest ListNotes (ms):    $(cut -d' ' -f2 "$work/results" | summary)"
echo "notes file after (bytes):   $(cut -d' ' -f3 "$work/results" | summary)"
