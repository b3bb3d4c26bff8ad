# Shared by the benchmark scripts that type into one note, in Skylatch and
# in xpad. Sourced after desktop.sh and measure.sh; uses `build` and `work`.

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

# Both programs' files holding one 600 x 600 note with the text of file $1;
# every start_note starts from them again.
prepare_note() {
  local text=$1
  rm -rf "$work/skylatch" "$work/xpad"
  mkdir -p "$work/skylatch/data/Skylatch" "$work/skylatch/config/Skylatch" \
    "$work/xpad/config/xpad" "$work/xpad/data" "$work/xpad/home"
  chmod 700 "$work/skylatch/data/Skylatch"
  # No welcome tour to take the keys.
  printf '[General]\nhasSeenWelcome=true\n' >"$work/skylatch/config/Skylatch/Skylatch.ini"
  python3 - "$text" "$work/skylatch/notes.json" <<'PY'
import json, sys, uuid
text = open(sys.argv[1]).read()
note = { "colorIndex": 0, "frame": [[200, 200], [600, 600]], "id": str(uuid.uuid4()).upper(),
         "isCollapsed": False, "isPinned": True, "text": text }
json.dump({ "notes": [note], "version": 2 }, open(sys.argv[2], "w"))
PY
  chmod 600 "$work/skylatch/notes.json"
  cp "$text" "$work/xpad/text"
  printf 'width 600\nheight 600\nx 200\ny 280\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\n' \
    >"$work/xpad/config/xpad/info-000000"
  printf 'back rgb(255,238,153)\ntext rgb(0,0,0)\nfontname Sans 9\ncontent content-000000\n' \
    >>"$work/xpad/config/xpad/info-000000"
}

# Where program $1 keeps the note's text once saved.
saved_note() {
  if [ "$1" = skylatch ]; then
    echo "$work/skylatch/data/Skylatch/notes.json"
  else
    echo "$work/xpad/config/xpad/content-000000"
  fi
}

# Starts program $1 ("skylatch" or "xpad") on the untyped note and waits for
# its window; sets `app` (its pid) and `window`.
start_note() {
  local program=$1
  cp -p "$work/skylatch/notes.json" "$work/skylatch/data/Skylatch/notes.json"
  cp "$work/xpad/text" "$work/xpad/config/xpad/content-000000"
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
}

# Ends the program that start_note started; it saves as it quits.
stop_note() {
  kill -TERM "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  rm -f "$work/xpad/config/xpad/server"
}
