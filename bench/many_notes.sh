#!/usr/bin/env bash
# A notes file with many notes (10,000 unless told): how long until every
# note window is managed, the resident memory and CPU time then, the longest
# wait for an answer over the bus during the launch, and how
# fast a SIGTERM sent in the middle of the launch ends the program, with
# every note (opened or not) still in the notes file afterwards.
# Runs under its own Xvfb with openbox and a private session bus.
# The first launch is cut short after the given time (each window costs the
# X server about 1 MB as well).
#   bench/many_notes.sh [build-dir] [notes] [seconds before the SIGTERM]
#                       [seconds the whole launch may take]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
notes=${2:-10000}
term_after=${3:-3}
launch_limit=${4:-900}

bench_args=("$build" "$notes" "$term_after" "$launch_limit")
. bench/support/desktop.sh

data=$work/data/Skylatch
mkdir -p "$data" "$work/config"
chmod 700 "$data"
python3 - "$notes" "$data/notes.json" <<'PY'
import json, sys, uuid
n, path = int(sys.argv[1]), sys.argv[2]
notes = []
for i in range(n):
    text = (f"Note {i}\nThings to look at before the meeting on Thursday afternoon, "
            "with the figures from last week.\n○ Book the room\n● Send the agenda round\n"
            "Call back before five.")
    notes.append({ "colorIndex": i % 8, "frame": [[40 + i % 10 * 170, 40 + i // 10 % 10 * 95],
                   [260, 220]], "id": str(uuid.uuid4()).upper(), "isCollapsed": False,
                   "isPinned": True, "text": text })
json.dump({ "notes": notes, "version": 2 }, open(path, "w"))
PY
chmod 600 "$data/notes.json"
cp "$data/notes.json" "$work/original.json"

managed() { xprop -root -notype _NET_CLIENT_LIST 2>/dev/null | tr ',' '\n' | grep -c 0x || true; }
cpu_s() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.1f", ($14 + $15) / hz }' "/proc/$1/stat"; }
rss_mb() { awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
start_app() {
  XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" >/dev/null 2>&1 &
  app=$!
}

# How long the program takes to answer the automation's ListNotes (an
# error while it is still launching is an answer too), in milliseconds.
answer_ms() {
  local t0
  t0=$(now_ms)
  dbus-send --session --print-reply --reply-timeout=60000 --dest=app.skylatch /app/skylatch \
    app.skylatch.Notes1.ListNotes >/dev/null 2>&1 || true
  echo $(($(now_ms) - t0))
}

# The whole launch, with the count of managed windows every 5 s and the
# longest wait for an answer over the bus meanwhile (a call before the
# program holds its bus name fails at once).
start=$(now_ms)
start_app
next=5000
longest=0
longest_at=0
while :; do
  count=$(managed)
  elapsed=$(($(now_ms) - start))
  if [ "$elapsed" -ge "$next" ]; then
    echo "  ${elapsed} ms: $count windows, RSS $(rss_mb "$app") MB, CPU $(cpu_s "$app") s," \
      "longest answer so far ${longest} ms"
    next=$((next + 5000))
  fi
  waited=$(answer_ms)
  if [ "$waited" -gt "$longest" ]; then longest=$waited; longest_at=$elapsed; fi
  [ "$count" -ge "$notes" ] && break
  kill -0 "$app" 2>/dev/null || { echo "the program ended during the launch" >&2; exit 1; }
  [ "$elapsed" -lt $((launch_limit * 1000)) ] || break
  sleep 0.2
done
echo "$notes notes: $count windows managed after $elapsed ms, RSS $(rss_mb "$app") MB," \
  "CPU $(cpu_s "$app") s"
echo "  longest wait for ListNotes during the launch: $longest ms (at $longest_at ms)"
quit=$(now_ms)
kill -TERM "$app"
wait "$app" || true
echo "  SIGTERM with $count windows open: ended after $(($(now_ms) - quit)) ms"

# A SIGTERM in the middle of the launch, once the window manager has let
# go of the first run's windows.
for _ in $(seq 600); do [ "$(managed)" -eq 0 ] && break; sleep 0.2; done
cp "$work/original.json" "$data/notes.json"
start_app
sleep "$term_after"
count=$(managed)
quit=$(now_ms)
kill -TERM "$app"
wait "$app" || true
echo "  SIGTERM ${term_after} s into the launch ($count windows): ended after" \
  "$(($(now_ms) - quit)) ms"
python3 - "$work/original.json" "$data/notes.json" <<'PY'
import json, sys
before = json.load(open(sys.argv[1]))["notes"]
after = json.load(open(sys.argv[2]))["notes"]
same = [a["id"] for a in after] == [b["id"] for b in before] \
    and [a["text"] for a in after] == [b["text"] for b in before]
print(f"  notes file after that quit: {len(after)} of {len(before)} notes,",
      "ids and texts in order" if same else "DIFFERENT from the file read")
sys.exit(0 if same else 1)
PY
