# Shared by the shell's X11 scripts: a scratch data folder, openbox, waits.
# Sourced; the caller sets `binary`.
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_for() {
  local tries=$(( $1 * 10 )); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_openbox() {
  local attempt wm
  # Under heavy load openbox now and then ends during its start: start it
  # again rather than wait for a window manager that is gone.
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=($wm)
    wait_for 20 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! kill -0 $wm" \
      || fail "openbox did not start: $(cat "$work/openbox.log")"
    wm_ready && return 0
    echo "openbox ended during its start (attempt $attempt): $(cat "$work/openbox.log")" >&2
  done
  fail "openbox did not start"
}

# True while an XEmbed tray owns _NET_SYSTEM_TRAY_S0 (asked through Xlib).
tray_owned() {
  python3 - <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
PY
}

tray_free() { ! tray_owned; }

start_trayer() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xdddddd >/dev/null 2>&1 &
  trayer_pid=$!
  pids+=($trayer_pid)
  wait_for 10 tray_owned || fail "trayer did not start"
}

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# The tour was seen before: this start is not the first launch.
mkdir -p "$XDG_CONFIG_HOME/Skylatch"
printf '[General]\nhasSeenWelcome=true\n' >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
data=$XDG_DATA_HOME/Skylatch
mkdir -p "$data"

# The windows of process $1 that are mapped, one id a line.
visible_windows() {
  local w
  for w in $(xdotool search --pid "$1" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"
  done
}
# Width x height of window $1.
window_size() {
  xwininfo -id "$1" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'
}
# The tray icon: a small mapped window of process $1 (the notes are larger).
tray_icon_of() {
  local w size
  for w in $(visible_windows "$1"); do
    size=$(window_size "$w")
    [ "${size%x*}" -le 48 ] && [ "${size#*x}" -le 48 ] && { echo "$w"; return 0; }
  done
  return 1
}
# The first mapped window of process $1 at least $2 pixels tall not in list $3.
new_window_of() {
  local w size
  for w in $(visible_windows "$1"); do
    case " $3 " in *" $w "*) continue ;; esac
    size=$(window_size "$w")
    [ "${size#*x}" -ge "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}
