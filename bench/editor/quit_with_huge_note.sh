#!/usr/bin/env bash
# Opening a note of one huge paragraph (a rule of "-") and of many short
# lines, then quitting with SIGTERM: the time until its window shows and
# from the signal until the process has ended (waited on, saved).
# Runs under its own Xvfb with openbox and a private session bus. A delay
# sends the signal that long after the window shows, while the editor may
# still be laying out or tidying the note.
#   bench/editor/quit_with_huge_note.sh [build-dir] [characters] [delay-ms]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
size=${2:-2000000}
delay=${3:-0}

bench_args=("$build" "$size" "$delay")
bench_screen=1600x1000x24
. bench/support/desktop.sh

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# One run: $1 names the case, $2 is the note's text, already JSON-escaped.
run() {
  local name=$1 text=$2 start shown app ended rc
  rm -rf "$work/data" "$work/config"
  mkdir -p "$work/data/Skylatch" "$work/config"
  chmod 700 "$work/data/Skylatch"
  printf '{ "notes" : [ { "colorIndex" : 0, "frame" : [ [ 100, 100 ], [ 260, 220 ] ], ' \
    >"$work/data/Skylatch/notes.json"
  printf '"id" : "%s", "isCollapsed" : false, "isPinned" : true, "text" : "%s" } ], ' \
    "$(tr a-f A-F </proc/sys/kernel/random/uuid)" "$text" >>"$work/data/Skylatch/notes.json"
  printf '"version" : 2 }\n' >>"$work/data/Skylatch/notes.json"

  start=$(now_ms)
  XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config "$build/skylatch" 2>/dev/null &
  app=$!
  shown=timeout
  for _ in $(seq 6000); do
    if xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; then
      shown=$(( $(now_ms) - start )); break
    fi
    sleep 0.01
  done
  sleep "$(awk -v ms="$delay" 'BEGIN { printf "%.3f", ms / 1000 }')"
  start=$(now_ms)
  kill -TERM "$app"
  rc=0; wait "$app" || rc=$?
  ended=$(( $(now_ms) - start ))
  echo "$name: window shown after $shown ms; SIGTERM to exit $ended ms (status $rc)"
}

run "one paragraph of $size \"-\"" "$(head -c "$size" /dev/zero | tr '\0' '-')"
lines=$(( size / 10 ))
run "$lines lines of \"- [ ] item\"" "$(yes -- '- [ ] item' | head -n "$lines" | sed 's/$/\\n/' | tr -d '\n')"
