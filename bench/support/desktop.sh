# Shared by the benchmark scripts that drive the real program. Sourced from
# the repository's root after setting `bench_args` (the script's arguments):
# runs the calling script again under its own Xvfb (screen `bench_screen`,
# 1920x1080x24 unless set) and private session bus, then starts openbox and
# a scratch folder `work`; both go at exit. openbox's pid is in `wm`.
if [ "${SKYLATCH_BENCH_INSIDE:-}" != 1 ]; then
  SKYLATCH_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 ${bench_screen:-1920x1080x24}" \
    dbus-run-session -- "$0" "${bench_args[@]}"
fi

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
work=$(mktemp -d)
trap 'kill $wm 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
