# Shared by the script tests of the real program: a scratch folder, private
# data and settings folders, a saved-notes fixture, openbox, and waits that
# poll a condition. Sourced; sets `work` and `data`.
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
# Whatever the test started in the background and has not waited for yet
# (the program, openbox, Xvfb, a tray) goes with the scratch folder.
cleanup() {
  local p
  for p in $(jobs -p); do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# use_folders DIR: data and settings under DIR, so nothing of the user's is read.
use_folders() {
  export XDG_DATA_HOME=$1/data XDG_CONFIG_HOME=$1/config
  data=$XDG_DATA_HOME/Skylatch
}
use_folders "$work"

# tour_seen: the tour was seen before, so the next start is not the first launch.
tour_seen() {
  mkdir -p "$XDG_CONFIG_HOME/Skylatch"
  printf '[General]\nhasSeenWelcome=true\n' >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
}

# write_notes FIELDS...: saves one note per argument as $data/notes.json.
# Each argument holds JSON fields laid over a pinned, expanded note of
# colour 2 at (100, 500) sized 260 x 220 with no text; the Nth note's id
# ends in 0N.
write_notes() {
  mkdir -p "$data"
  python3 - "$data/notes.json" "$@" <<'PY'
import json, sys
notes = []
for n, fields in enumerate(sys.argv[2:], start=1):
    note = {"colorIndex": 2, "frame": [[100, 500], [260, 220]],
            "id": "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D%02d" % n,
            "isCollapsed": False, "isPinned": True, "text": ""}
    note.update(json.loads(fields))
    notes.append(note)
with open(sys.argv[1], "w") as f:
    json.dump({"notes": notes, "version": 2}, f, indent=2)
PY
}

# wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tries=$(( $1 * 10 )); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# start_xvfb: a fresh X server on a free display, which DISPLAY then names;
# its pid is in `xserver`. A loaded machine can take seconds to start one.
# Without -noreset the server starts over when its last client leaves (the
# probe below) and refuses whoever connects meanwhile.
start_xvfb() {
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xserver=$!
  exec 3>&-
  wait_for 30 test -s "$work/displayfd" || fail "Xvfb gave no display"
  export DISPLAY=:$(head -n1 "$work/displayfd")
  rm -f "$work/displayfd"
  wait_for 30 sh -c 'xdpyinfo >/dev/null 2>&1' || fail "Xvfb did not answer"
}

# A window manager that ended leaves _NET_SUPPORTING_WM_CHECK behind; its
# check window goes with it.
wm_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
  [ -n "$check" ] && xwininfo -id "$check" >/dev/null 2>&1
}
wm_ready_or_gone() { wm_ready || ! kill -0 "$wm" 2>/dev/null; }
# start_openbox: openbox on DISPLAY, up and managing; its pid is in `wm`.
# A loaded machine can take long to start it.
start_openbox() {
  local attempt
  # Under heavy load openbox now and then ends during its start: start it
  # again rather than wait for a window manager that is gone.
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    wait_for 60 wm_ready_or_gone \
      || fail "openbox did not start: $(cat "$work/openbox.log")"
    wm_ready && kill -0 "$wm" 2>/dev/null && return 0
    echo "openbox ended during its start (attempt $attempt): $(cat "$work/openbox.log")" >&2
  done
  fail "openbox did not start"
}

# The number of windows of process $1 that a live window manager holds: it
# lists them, keeps them in its frames, in state Normal, and they are
# viewable. What one that ended left behind does not count.
managed_windows() {
  local pid=$1 count=0 w root
  wm_ready || { echo 0; return; }
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" || continue
    xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || continue
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    [ "$(xwininfo -children -id "$w" | awk '/Parent window id:/ { print $4 }')" != "$root" ] || continue
    count=$((count + 1))
  done
  echo "$count"
}

# The number of visible windows of process $1.
window_count() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
# wait_windows PID TEST N: waits up to 30 s until `[ count TEST N ]` holds
# for PID's visible windows (TEST is -eq, -ge or -gt).
wait_windows() {
  local _
  for _ in $(seq 300); do
    [ "$(window_count "$1")" "$2" "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# The windows of process $1 that are mapped, one id a line.
visible_windows() {
  local w
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"
  done
}
# Width x height of window $1.
window_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{if (w) print w "x" h}'
}
# The first mapped window of process $1 at least $2 pixels tall not in list $3.
new_window_of() {
  local w size
  for w in $(visible_windows "$1"); do
    case " $3 " in *" $w "*) continue ;; esac
    size=$(window_size "$w")
    [ -n "$size" ] && [ "${size#*x}" -ge "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}

# True while a program owns the X selection $1 (asked through Xlib: asking
# xclip for the clipboard would count as a paste).
selection_owned() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)
PY
}

# True while an XEmbed tray owns _NET_SYSTEM_TRAY_S0.
tray_owned() { selection_owned _NET_SYSTEM_TRAY_S0; }
tray_free() { ! tray_owned; }
# start_trayer: an XEmbed tray; its pid is in `trayer_pid`.
start_trayer() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xdddddd >/dev/null 2>&1 &
  trayer_pid=$!
  wait_for 10 tray_owned || fail "trayer did not start"
}
# The tray icon: a small mapped window of process $1 (the notes are larger).
tray_icon_of() {
  local w size
  for w in $(visible_windows "$1"); do
    size=$(window_size "$w")
    [ -n "$size" ] && [ "${size%x*}" -le 48 ] && [ "${size#*x}" -le 48 ] && { echo "$w"; return 0; }
  done
  return 1
}

# toggle_open_at_login: "Open at Login" in the tray menu of process $app (Up
# five times from nothing is its row).
toggle_open_at_login() {
  local icon before menu
  wait_for 30 tray_icon_of "$app" >/dev/null || fail "no tray icon"
  icon=$(tray_icon_of "$app")
  before=$(visible_windows "$app" | tr '\n' ' ')
  xdotool mousemove --window "$icon" 8 8 click 1
  wait_for 10 new_window_of "$app" 300 "$before" >/dev/null || fail "no tray menu"
  menu=$(new_window_of "$app" 300 "$before")
  xdotool key Up Up Up Up Up Return
  wait_for 10 sh -c "! xwininfo -id $menu 2>/dev/null | grep -q IsViewable" || fail "menu did not close"
}
