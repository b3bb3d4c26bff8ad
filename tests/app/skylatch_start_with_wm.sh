#!/usr/bin/env bash
# Starts an X server, then openbox and the real program at the same moment
# (as a login does), 20 times, and checks each time that every saved note
# is managed and mapped within a second of the window manager being ready.
#   skylatch_start_with_wm.sh path/to/skylatch [runs]
set -u
binary=$1
runs=${2:-20}
# A sanitized debug build takes longer than a second just to start.
bound_ms=${SKYLATCH_MAP_BOUND_MS:-1000}
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill -KILL "$wm" 2>/dev/null
  [ -n "${xserver:-}" ] && kill "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# Windows of `pid` that the window manager lists and that are viewable.
managed_windows() {
  local pid=$1 count=0 w
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" || continue
    xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    count=$((count + 1))
  done
  echo "$count"
}

for run in $(seq "$runs"); do
  export XDG_DATA_HOME=$work/$run/data XDG_CONFIG_HOME=$work/$run/config
  # The tour was seen before: this start is not the first launch.
  mkdir -p "$XDG_CONFIG_HOME/Skylatch"
  printf '[General]\nhasSeenWelcome=true\n' >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
  data=$XDG_DATA_HOME/Skylatch
  mkdir -p "$data"
  cat >"$data/notes.json" <<'JSON'
{
  "notes" : [
    { "colorIndex" : 2, "frame" : [ [ 100, 500 ], [ 260, 220 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01",
      "isCollapsed" : false, "isPinned" : true, "text" : "First note" },
    { "colorIndex" : 0, "frame" : [ [ 500, 500 ], [ 300, 200 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D02",
      "isCollapsed" : false, "isPinned" : false, "text" : "Second note" }
  ],
  "version" : 2
}
JSON
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xserver=$!
  exec 3>&-
  # A loaded machine can take seconds to start a server: wait for it, and
  # never start the program before it answers.
  for _ in $(seq 600); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  [ -s "$work/displayfd" ] || fail "run $run: the X server did not start"
  export DISPLAY=:$(head -n1 "$work/displayfd")
  for _ in $(seq 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  xdpyinfo >/dev/null 2>&1 || fail "run $run: the X server does not answer"

  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  "$binary" 2>"$work/stderr-$run" &
  app=$!

  ready=
  for _ in $(seq 1500); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      ready=$(now_ms); break
    fi
    sleep 0.01
  done
  [ -n "$ready" ] || fail "run $run: openbox never became ready"
  shown=0
  while [ $(( $(now_ms) - ready )) -lt "$bound_ms" ]; do
    shown=$(managed_windows "$app")
    [ "$shown" -ge 2 ] && break
    sleep 0.02
  done
  if [ "$shown" -lt 2 ]; then
    cat "$work/stderr-$run" >&2
    fail "run $run: $shown of 2 notes managed and mapped $bound_ms ms after the window manager was ready"
  fi
  echo "run $run: both notes mapped $(( $(now_ms) - ready )) ms after the window manager was ready"

  kill -TERM "$app"; wait "$app"; status=$?; app=
  [ $status -eq 0 ] || { cat "$work/stderr-$run" >&2; fail "run $run: exit status $status after SIGTERM"; }
  kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; wm=
  kill "$xserver" 2>/dev/null; wait "$xserver" 2>/dev/null; xserver=
  rm -f "$work/displayfd"
done
echo "all $runs starts showed every note"
