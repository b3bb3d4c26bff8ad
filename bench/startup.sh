#!/usr/bin/env bash
# Start-up with 20 and 100 saved notes: the time from starting the program
# until every note window is viewable, and its resident memory a second
# and five seconds later (once idle windows have settled), with the CPU time the program, the window manager and the X server
# spent until then. Measures build/skylatch and, when it is installed, xpad with the same
# notes, alternating the two, and prints medians and ranges.
# Runs under its own Xvfb with openbox and a private session bus.
#   bench/startup.sh [build-dir] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-5}

bench_args=("$build" "$runs")
. bench/support/desktop.sh
. bench/support/measure.sh

# Waits until process $1 shows $2 windows; prints milliseconds since $3 (ns).
wait_for_windows() {
  local pid=$1 want=$2 start=$3 count=0
  for _ in $(seq 6000); do
    count=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true)
    if [ "$count" -ge "$want" ]; then
      echo $(( ($(date +%s%N) - start) / 1000000 ))
      return 0
    fi
    sleep 0.01
  done
  echo "timeout ($count of $want windows)" >&2
  return 1
}

rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
xserver=$(pgrep -n -f "Xvfb ${DISPLAY}( |$)" || pgrep -n Xvfb)

# About 370 characters a note, a checklist in every other one.
note_text() {
  local i=$1
  printf 'Note %d\nThings to look at before the meeting on Thursday afternoon, ' "$i"
  printf 'with the figures from last week and the notes from the call.\n'
  if [ $((i % 2)) -eq 0 ]; then
    printf '○ Book the room for ten people\n● Send the agenda round\n'
    printf '○ Print the slides and the handout\n○ Ask about the projector\n'
  else
    printf 'Bring the draft, the budget sheet and the list of open questions; '
    printf 'ask whether the plan for the second quarter still holds.\n'
  fi
  printf 'Call back before five and write down what was agreed.'
}

json_escape() { python3 -c 'import json,sys; print(json.dumps(sys.stdin.read()))'; }

# Skylatch's notes file and xpad's pad files, with the same texts and places.
make_notes() {
  local notes=$1 dir=$work/$notes
  mkdir -p "$dir/skylatch/data/Skylatch" "$dir/skylatch/config" "$dir/xpad/config/xpad" \
    "$dir/xpad/data" "$dir/xpad/home"
  chmod 700 "$dir/skylatch/data/Skylatch"
  # No welcome tour: only the notes' windows are counted.
  mkdir -p "$dir/skylatch/config/Skylatch"
  printf '[General]\nhasSeenWelcome=true\n' >"$dir/skylatch/config/Skylatch/Skylatch.ini"
  {
    printf '{\n  "notes" : [\n'
    for i in $(seq 0 $((notes - 1))); do
      local id x y text
      id=$(tr a-f A-F </proc/sys/kernel/random/uuid)
      x=$((40 + (i % 10) * 170)); y=$((40 + (i / 10 % 10) * 95))
      text=$(note_text "$i" | json_escape)
      [ "$i" -gt 0 ] && printf ',\n'
      printf '    { "colorIndex" : %d, "frame" : [ [ %d, %d ], [ 260, 220 ] ], "id" : "%s", ' \
        $((i % 8)) "$x" "$y" "$id"
      printf '"isCollapsed" : false, "isPinned" : true, "text" : %s }' "$text"
    done
    printf '\n  ],\n  "version" : 2\n}\n'
  } >"$dir/skylatch/data/Skylatch/notes.json"
  chmod 600 "$dir/skylatch/data/Skylatch/notes.json"
  # xpad reads one info and one content file a pad.
  for i in $(seq 0 $((notes - 1))); do
    local name x y
    name=$(printf '%06d' "$i")
    x=$((40 + (i % 10) * 170)); y=$((1080 - 260 - (i / 10 % 10) * 95))
    note_text "$i" >"$dir/xpad/config/xpad/content-$name"
    printf 'width 260\nheight 220\nx %d\ny %d\nfollow_font 1\nfollow_color 1\nsticky 1\n' \
      "$x" "$y" >"$dir/xpad/config/xpad/info-$name"
    printf 'hidden 0\nback rgb(255,238,153)\ntext rgb(0,0,0)\nfontname Sans 9\n' \
      >>"$dir/xpad/config/xpad/info-$name"
    printf 'content content-%s\n' "$name" >>"$dir/xpad/config/xpad/info-$name"
  done
}

# Prints "milliseconds rss-MB program-cpu wm-cpu x-cpu settled-rss-MB" for one start of
# program $1 with $2 notes (CPU in milliseconds until every window showed).
run_once() {
  local program=$1 notes=$2 dir=$work/$2 start app ms rss settled wm0 x0 cpu
  wm0=$(cpu_ms "$wm"); x0=$(cpu_ms "$xserver")
  start=$(date +%s%N)
  if [ "$program" = skylatch ]; then
    XDG_DATA_HOME=$dir/skylatch/data XDG_CONFIG_HOME=$dir/skylatch/config \
      "$build/skylatch" >/dev/null 2>&1 &
  else
    HOME=$dir/xpad/home XDG_CONFIG_HOME=$dir/xpad/config XDG_DATA_HOME=$dir/xpad/data \
      xpad >/dev/null 2>&1 &
  fi
  app=$!
  ms=$(wait_for_windows "$app" "$notes" "$start") || ms=NaN
  cpu="$(cpu_ms "$app") $(($(cpu_ms "$wm") - wm0)) $(($(cpu_ms "$xserver") - x0))"
  sleep 1
  rss=$(rss_mb "$app")
  sleep 4
  settled=$(rss_mb "$app")
  kill -TERM "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  rm -f "$dir/xpad/config/xpad/server"
  echo "$ms $rss $cpu $settled"
}

programs=(skylatch)
command -v xpad >/dev/null && programs+=(xpad)
for notes in 20 100; do
  make_notes "$notes"
  for program in "${programs[@]}"; do : >"$work/$program-$notes"; done
  for run in $(seq "$runs"); do
    # Alternating, the first program changing each run.
    order=("${programs[@]}")
    if [ $((run % 2)) -eq 0 ] && [ ${#programs[@]} -eq 2 ]; then order=(xpad skylatch); fi
    for program in "${order[@]}"; do
      run_once "$program" "$notes" >>"$work/$program-$notes"
    done
  done
  for program in "${programs[@]}"; do
    printf '%-8s %3d notes: shown after %s ms, RSS %s MB, after 5 s %s MB\n' "$program" \
      "$notes" "$(cut -d' ' -f1 "$work/$program-$notes" | summary)" \
      "$(cut -d' ' -f2 "$work/$program-$notes" | summary)" \
      "$(cut -d' ' -f6 "$work/$program-$notes" | summary)"
    printf '         CPU until shown: program %s, window manager %s, X server %s ms\n' \
      "$(cut -d' ' -f3 "$work/$program-$notes" | summary)" \
      "$(cut -d' ' -f4 "$work/$program-$notes" | summary)" \
      "$(cut -d' ' -f5 "$work/$program-$notes" | summary)"
  done
done
