#!/usr/bin/env bash
# Odd entries where the program's files should be (a FIFO, a link to
# /dev/zero) never keep it from starting: for each, the program takes its bus
# name and shows its note, and SIGTERM ends it. Started at umask 000 with no
# folders at all, every folder it makes is 0700 and every file 0600 (the
# autostart entry's own test covers "Open at Login" at umask 000).
#   skylatch_odd_files.sh path/to/skylatch
set -u
binary=$1
. "$(dirname "$0")/../support/script_helpers.sh"

start_openbox
has_bus_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner app.skylatch 2>/dev/null | grep -q true
}
# run_until_term NAME: starts the program, waits for its bus name and a
# window, then ends it with SIGTERM.
run_until_term() {
  local start=$SECONDS
  "$binary" 2>"$work/${1//[^a-z]/_}.stderr" &
  app=$!
  wait_for 30 has_bus_name || fail "$1: no bus name after $((SECONDS - start)) s"
  wait_windows "$app" -ge 1 || fail "$1: no window after $((SECONDS - start)) s"
  echo "$1: bus name and window after $((SECONDS - start)) s"
  kill -TERM "$app"
  wait_for 10 sh -c "! kill -0 $app 2>/dev/null" || fail "$1: SIGTERM did not end the program"
  wait "$app"
  app=
}

pin=9B2F8A2C-7D1E-4C2B-9E7A-1F2E3D4C5B6A
images_list() {
  printf '[{"frame":[[50,60],[120,80]],"id":"%s","isLocked":false,"naturalHeight":80,"naturalWidth":120,"opacity":1}]' "$pin"
}
# case name | the path | how the entry is made there (fifo or zero)
cases=(
  "image list FIFO|Images/images.json|fifo"
  "image list /dev/zero|Images/images.json|zero"
  "pinned PNG FIFO|Images/$pin.png|fifo"
  "pinned PNG /dev/zero|Images/$pin.png|zero"
  "settings FIFO|../../config/Skylatch/Skylatch.ini|fifo"
  "settings /dev/zero|../../config/Skylatch/Skylatch.ini|zero"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name path how <<<"$c"
  rm -rf "$work/data" "$work/config"
  tour_seen
  write_notes '{"text": "Odd files"}'
  mkdir -p "$data/Images"
  images_list >"$data/Images/images.json"
  target=$data/$path
  rm -f "$target"
  if [ "$how" = fifo ]; then mkfifo "$target"; else ln -s /dev/zero "$target"; fi
  run_until_term "$name"
done

rm -rf "$work/data" "$work/config"
umask 000
"$binary" 2>"$work/umask.stderr" &
app=$!
wait_for 30 test -s "$data/notes.json" || fail "umask 000: the welcome note was never saved"
kill -TERM "$app"
wait_for 10 sh -c "! kill -0 $app 2>/dev/null" || fail "umask 000: SIGTERM did not end the program"
wait "$app"
app=
loose=$(find "$work/data" "$work/config" \( -type d ! -perm 0700 \) -o \( -type f ! -perm 0600 \))
[ -z "$loose" ] || fail "umask 000: not private: $(ls -ld $loose)"
echo "umask 000: $(find "$work/data" "$work/config" | wc -l) folders and files, all private"
