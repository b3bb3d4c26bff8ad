#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what lands there, and
# starts the installed program to see that it finds its PAM service file.
#   install_test.sh build-dir
set -u
build=$1
work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
cleanup() {
  [ -n "${app:-}" ] && kill -KILL "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

[ -x "$prefix/bin/skylatch" ] || fail "no program in bin"
desktop=$prefix/share/applications/skylatch.desktop
[ -f "$desktop" ] || fail "no desktop file"
for line in 'Type=Application' 'Name=Skylatch' 'Exec=skylatch' 'Icon=skylatch' \
  'Categories=Utility;' 'NoDisplay=false'; do
  grep -qxF "$line" "$desktop" || fail "desktop file lacks $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop file does not validate"
fi
for size in 16 32 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/skylatch.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  # PNG header, then the IHDR width and height.
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
    || fail "${size}px icon is not a PNG"
  dims=$(od -An -tu1 -j 16 -N 8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$dims" = "$size $size" ] || fail "${size}px icon is $dims"
done
pam=$prefix/etc/pam.d/skylatch
[ -f "$pam" ] || fail "no PAM service file in etc/pam.d"

# The installed program, on no display, with data and settings of its own.
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='skylatch.lock.debug=true'
"$prefix/bin/skylatch" 2>"$work/stderr" &
app=$!
found=
for _ in $(seq 400); do
  grep -q 'PAM service' "$work/stderr" && { found=1; break; }
  kill -0 "$app" 2>/dev/null || break
  sleep 0.05
done
kill -TERM "$app" 2>/dev/null
wait "$app"
app=
[ -n "$found" ] || { cat "$work/stderr" >&2; fail "the program never named its PAM service"; }
expected="PAM service \"skylatch\" from \"$(realpath "$prefix/etc/pam.d")\""
grep -qF "$expected" "$work/stderr" \
  || { cat "$work/stderr" >&2; fail "expected: $expected"; }
echo "installed and found its PAM service at $pam"
