#!/usr/bin/env bash
# Pastes 10 MB into a note with Ctrl+V and sends SIGTERM as soon as the
# program has taken the text: the program ends soon after, without waiting
# for the paste to go in, and the saved note holds the whole pasted text.
#   skylatch_quit_during_paste.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

tour_seen
write_notes '{"frame": [[100, 500], [300, 240]]}'
start_xvfb
start_openbox

# 10,000,000 bytes of numbered lines; the last one marks the end.
python3 - "$work/paste.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    size, n = 0, 0
    while size < 10_000_000 - 40:
        line = "pasted line %07d of the large paste\n" % n
        f.write(line); size += len(line); n += 1
    f.write("the end of the paste\n")
PY

# True once a program owns the clipboard.
clipboard_owned() { selection_owned CLIPBOARD; }

"$binary" 2>"$work/stderr" &
app=$!
wait_windows "$app" -ge 1 || fail "the note never showed"
win=$(xdotool search --onlyvisible --pid "$app" | head -n1)
xdotool mousemove --window "$win" 150 140 click 1
# xclip serves the one paste and ends: then the program has the text and
# is putting it in.
xclip -selection clipboard -quiet -loops 1 -i "$work/paste.txt" >/dev/null 2>&1 &
clip=$!
wait_for 10 clipboard_owned || fail "xclip never took the clipboard"
xdotool key --window "$win" ctrl+v
wait_for 120 sh -c "! kill -0 $clip 2>/dev/null" || fail "the program never took the paste"

start=$(date +%s%N)
kill -TERM "$app"
# By the clock: a quit ends within 2 s, the save of the 10 MB note on a
# loaded machine included, well below the time the paste itself takes.
# A sanitizer build runs several times slower: its bound comes from CMake.
bound_ms=${QUIT_BOUND_MS:-2000}
deadline=$(( start + bound_ms * 1000000 ))
while kill -0 "$app" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end within $bound_ms ms of SIGTERM"
wait "$app"; status=$?; app=
took=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status"; }
grep -q 'pasted line 0000000 of the large paste' "$data/notes.json" || fail "the paste's start was not saved"
grep -q 'the end of the paste' "$data/notes.json" || fail "the paste's end was not saved"
lines=$(grep -o 'pasted line [0-9]* of' "$data/notes.json" | wc -l)
expected=$(grep -c 'pasted line' "$work/paste.txt")
[ "$lines" -eq "$expected" ] || fail "$lines of $expected pasted lines saved"
echo "SIGTERM during a 10 MB paste: ended after $took ms with all $expected lines saved"
