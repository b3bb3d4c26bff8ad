#!/usr/bin/env bash
# Types into a note and ends the X server before the half-second save:
# the program still saves what was typed, and says why it ends.
#   skylatch_display_lost.sh path/to/skylatch
set -u
binary=$1
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null
  [ -n "${wm:-}" ] && kill -KILL "$wm" 2>/dev/null
  [ -n "${xserver:-}" ] && kill -KILL "$xserver" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# The tour was seen before: this start is not the first launch.
mkdir -p "$XDG_CONFIG_HOME/Skylatch"
printf '[General]\nhasSeenWelcome=true\n' >"$XDG_CONFIG_HOME/Skylatch/Skylatch.ini"
data=$XDG_DATA_HOME/Skylatch
mkdir -p "$data"
cat >"$data/notes.json" <<'JSON'
{
  "notes" : [
    { "colorIndex" : 2, "frame" : [ [ 100, 500 ], [ 300, 240 ] ], "id" : "0F6B7D4A-5C1E-4C39-9E0B-3B8F5A1C2D01",
      "isCollapsed" : false, "isPinned" : true, "text" : "" }
  ],
  "version" : 2
}
JSON
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
exec 3>&-
for _ in $(seq 200); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/displayfd")
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$binary" 2>"$work/stderr" &
app=$!
win=
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1)
  [ -n "$win" ] && xwininfo -id "$win" 2>/dev/null | grep -q IsViewable && break
  win=
  sleep 0.1
done
[ -n "$win" ] || fail "the note never showed"
# Click into the text, then wait until the caret is drawn.
xdotool mousemove --window "$win" 150 140 click 1
before=$(import -silent -window "$win" rgba:- | md5sum)
xdotool type --delay 30 "typed before the display went away"
# The text is in the note once it is drawn; end the display at once.
for _ in $(seq 200); do
  [ "$(import -silent -window "$win" rgba:- 2>/dev/null | md5sum)" != "$before" ] && break
  sleep 0.02
done
kill -KILL "$xserver"; wait "$xserver" 2>/dev/null; xserver=

for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end without its display"
wait "$app"; app=
grep -q 'connection to the display was lost' "$work/stderr" || { cat "$work/stderr" >&2; fail "no line on standard error"; }
grep -q 'typed before the display went away' "$data/notes.json" || { cat "$data/notes.json" >&2; fail "the typing was lost"; }
echo "the typing was saved when the display went away"
